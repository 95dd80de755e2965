# Every header of src/ compiles on its own, in its layer: a header that leans
# on what its includer happened to include first breaks the next file that
# includes it alone. One generated source per header, each compiled with only
# the include paths (and SDL, for the platform layer) its layer has.
function(telmarch_header_check layer folder)
  if(folder STREQUAL ".")
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.hpp)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.hpp)
  endif()
  set(sources)
  foreach(header ${headers})
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR}/src ${header})
    string(MAKE_C_IDENTIFIER ${name} id)
    set(source ${CMAKE_BINARY_DIR}/header_check/${id}.cpp)
    # Twice: the second include must be a no-op.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${name}\"\n#include \"${name}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(telmarch_headers_${layer} OBJECT ${sources})
  target_link_libraries(telmarch_headers_${layer} PRIVATE telmarch_${layer})
endfunction()

telmarch_header_check(platform platform)
target_link_libraries(telmarch_headers_platform PRIVATE telmarch_sdl)
telmarch_header_check(util util)
telmarch_header_check(base base)
telmarch_header_check(sprites sprites)
telmarch_header_check(main_menu main_menu)
telmarch_header_check(shell .)
