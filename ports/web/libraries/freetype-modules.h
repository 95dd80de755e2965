/* Forced into every FreeType source of the web build: FreeType takes its
   list of modules from the file named here instead of its full one. */
#define FT_CONFIG_MODULES_H "freetype-module-list.h"
