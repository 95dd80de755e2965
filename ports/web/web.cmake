# The game for a web page (make web): telmarch.js and telmarch.wasm, the
# telmarch.data package of the resource tree, and the page around them, put
# together in site/ beside this build's other files.
set(WEB_PYTHON /usr/bin/python3)

# The resource tree as the page downloads it: the font cut down to the
# characters the game draws, the music rendered from its scores and encoded
# smaller (make_res.py).
set(WEB_RES ${CMAKE_BINARY_DIR}/web-res)
file(GLOB_RECURSE WEB_RES_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*
  ${CMAKE_SOURCE_DIR}/tools/music/scores/*.txt)
add_custom_command(OUTPUT ${WEB_RES}/.made
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${CMAKE_SOURCE_DIR} ${WEB_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_res.py ${CMAKE_SOURCE_DIR}/res ${GAME_FONT} ${WEB_RES}
  DEPENDS ${WEB_RES_INPUTS} ${CMAKE_CURRENT_LIST_DIR}/make_res.py ${CMAKE_SOURCE_DIR}/ports/cut_font.py
    ${CMAKE_SOURCE_DIR}/tools/music/synth.py ${CMAKE_SOURCE_DIR}/tools/music/check.py
  COMMENT "The resource tree for the web page")
add_custom_target(web_resources DEPENDS ${WEB_RES}/.made)
add_dependencies(telmarch web_resources)

# Emscripten writes telmarch.js, telmarch.wasm and telmarch.data; its own
# page writer fails at -O1 and above, and the page is ours anyway. The
# response file keeps the `$` of library function names away from make.
set_target_properties(telmarch PROPERTIES SUFFIX .js
  LINK_DEPENDS "${WEB_RES}/.made;${CMAKE_CURRENT_LIST_DIR}/link.rsp")
target_link_options(telmarch PRIVATE "@${CMAKE_CURRENT_LIST_DIR}/link.rsp" "SHELL:--preload-file ${WEB_RES}@/res")

list(GET CMAKE_PREFIX_PATH 0 WEB_PORTS_PREFIX)
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page/*)
add_custom_target(site ALL
  COMMAND ${WEB_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_site.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
    ${WEB_PORTS_PREFIX} ${CMAKE_BINARY_DIR}/site
  DEPENDS telmarch ${WEB_PAGE_FILES} ${CMAKE_CURRENT_LIST_DIR}/make_site.py
  COMMENT "The web page in ${CMAKE_BINARY_DIR}/site")

# The headless tools (the play-through, the replays) built for node instead of a page:
# they read the machine's own files, res/ beside them, and end with the
# program's exit status. Their targets are made after this file is read.
if(TELMARCH_TESTS)
  function(telmarch_node_tools)
    foreach(tool telmarch_playthrough telmarch_draw_table telmarch_replay_check)
      target_link_options(${tool} PRIVATE "@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node.rsp"
        "SHELL:--pre-js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node.js")
      set_target_properties(${tool} PROPERTIES SUFFIX .js
        LINK_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node.rsp;${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node.js")
    endforeach()
  endfunction()
  cmake_language(DEFER CALL telmarch_node_tools)
endif()
