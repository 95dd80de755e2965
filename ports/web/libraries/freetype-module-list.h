/* The FreeType modules a page needs for the game's one TrueType font: its
   driver, hinting and the two rasterisers. The other font formats' drivers
   are left out of the download; nothing refers to them, so they are not
   linked. (No include guard: FreeType includes this list twice.) */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
