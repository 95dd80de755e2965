# The Windows program and its release zip, included by the top CMakeLists.txt
# in a MinGW cross build (make windows).

# No console window of its own when started by a double-click; the program
# attaches to the console it was started from (platform/console.cpp).
set_target_properties(telmarch PROPERTIES WIN32_EXECUTABLE ON)
# The release carries no debugging symbols (a third of the program's size).
target_link_options(telmarch PRIVATE $<$<CONFIG:Release>:-s>)

# The icon, from the icon set of dist/icons, the manifest and the version information.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB TELMARCH_ICON_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/icons/hicolor/*/apps/telmarch.png)
set(TELMARCH_ICO ${CMAKE_BINARY_DIR}/windows/telmarch.ico)
add_custom_command(OUTPUT ${TELMARCH_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/ports/windows/make_ico.py ${TELMARCH_ICO} ${TELMARCH_ICON_PICTURES}
  DEPENDS ${CMAKE_SOURCE_DIR}/ports/windows/make_ico.py ${TELMARCH_ICON_PICTURES}
  COMMENT "Packing the icon set into telmarch.ico")
set(TELMARCH_MANIFEST ${CMAKE_BINARY_DIR}/windows/telmarch.manifest)
configure_file(${CMAKE_SOURCE_DIR}/ports/windows/telmarch.manifest.in ${TELMARCH_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/ports/windows/telmarch.rc.in ${CMAKE_BINARY_DIR}/windows/telmarch.rc @ONLY)
target_sources(telmarch PRIVATE ${CMAKE_BINARY_DIR}/windows/telmarch.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/telmarch.rc PROPERTIES
  OBJECT_DEPENDS "${TELMARCH_ICO};${TELMARCH_MANIFEST}")

# The release: one folder with the program, its data, the font's licence, the
# game's licence, those of the libraries inside the program, and a short
# README for players.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS telmarch RUNTIME DESTINATION .)
install(DIRECTORY res/ DESTINATION res PATTERN README.md EXCLUDE)
# The font cut to the characters the game draws, as the web page's is: the
# whole font is 4.3 MB of glyphs the game never shows. fontTools is Debian's.
find_program(WINDOWS_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(TELMARCH_CUT_FONT ${CMAKE_BINARY_DIR}/windows/Game_font.ttf)
add_custom_command(OUTPUT ${TELMARCH_CUT_FONT}
  COMMAND ${WINDOWS_PYTHON} ${CMAKE_SOURCE_DIR}/ports/cut_font.py ${GAME_FONT} ${TELMARCH_CUT_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/ports/cut_font.py ${GAME_FONT}
  COMMENT "Cutting the font to the characters the game draws")
add_custom_target(windows_font DEPENDS ${TELMARCH_CUT_FONT})
add_dependencies(telmarch windows_font)
install(FILES ${TELMARCH_CUT_FONT} DESTINATION res/font)
install(FILES /usr/share/doc/fonts-dotgothic16/copyright DESTINATION res/font RENAME OFL.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
configure_file(${CMAKE_SOURCE_DIR}/ports/windows/README.txt.in ${CMAKE_BINARY_DIR}/windows/README.txt @ONLY
  NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/windows/README.txt DESTINATION .)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licences/mingw-w64 RENAME copyright.txt)
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  if(IS_DIRECTORY ${prefix}/share/licenses)
    install(DIRECTORY ${prefix}/share/licenses/ DESTINATION licences)
  endif()
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME telmarch)
set(CPACK_PACKAGE_FILE_NAME telmarch-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
