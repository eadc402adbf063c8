# The browser build: the SDL host and the whole game as WebAssembly
# (mavrok.js + mavrok.wasm), the assets of a desktop build as one data
# package (mavrok-data.js + mavrok.data), and our own page, all in
# ${CMAKE_BINARY_DIR}/page. scripts/web-build.sh drives it; README.md here
# tells how the pieces fit.
set(MAVROK_WEB_ASSETS "" CACHE PATH "A desktop build's assets folder (sprites/, sounds/, music/, *.json)")
if(NOT EXISTS "${MAVROK_WEB_ASSETS}/sprites.json")
  message(FATAL_ERROR "MAVROK_WEB_ASSETS (${MAVROK_WEB_ASSETS}) holds no sprites.json: build a desktop build's mavrok_assets first")
endif()
set(MAVROK_WEB_PAGE ${CMAKE_BINARY_DIR}/page)
set(MAVROK_WEB_SRC ${CMAKE_CURRENT_LIST_DIR})

add_executable(mavrok_web ${MAVROK_WEB_SRC}/main.cpp ${MAVROK_WEB_SRC}/saves.cpp)
target_compile_options(mavrok_web PRIVATE ${MAVROK_WARNINGS})
target_link_libraries(mavrok_web PRIVATE mavrok_sdl)
set_target_properties(mavrok_web PROPERTIES OUTPUT_NAME mavrok SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${MAVROK_WEB_PAGE}
  LINK_DEPENDS "${MAVROK_WEB_SRC}/pre.js;${MAVROK_WEB_SRC}/library-funcs.json")
target_link_options(mavrok_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  # The smaller allocator: the game allocates little once a screen is up.
  -sMALLOC=emmalloc
  # The data package is a file of its own (below), loaded by the page.
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # SDL's audio calls helpers this emscripten does not link by itself. A
  # file, since the names start with a dollar sign that no build tool passes
  # through unharmed.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${MAVROK_WEB_SRC}/library-funcs.json
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  --pre-js ${MAVROK_WEB_SRC}/pre.js)

# The data package: the assets under /assets (where the SDL host looks for
# them: the base path is the root in a browser), and the font files at the
# very paths fonts.json names.
file(GLOB_RECURSE MAVROK_WEB_ASSET_FILES CONFIGURE_DEPENDS ${MAVROK_WEB_ASSETS}/*)
list(FILTER MAVROK_WEB_ASSET_FILES EXCLUDE REGEX "\\.stamp$")
file(READ ${MAVROK_WEB_ASSETS}/fonts.json MAVROK_WEB_FONTS_JSON)
string(REGEX MATCHALL "\"file\"[ \t]*:[ \t]*\"[^\"]+\"" MAVROK_WEB_FONT_ENTRIES "${MAVROK_WEB_FONTS_JSON}")
set(MAVROK_WEB_FONT_ARGS "")
set(MAVROK_WEB_FONT_FILES "")
foreach(entry IN LISTS MAVROK_WEB_FONT_ENTRIES)
  string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" font "${entry}")
  if(NOT IS_ABSOLUTE "${font}")
    continue()  # relative ones live in the assets folder itself
  endif()
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "font ${font} named in fonts.json is missing")
  endif()
  list(FIND MAVROK_WEB_FONT_FILES "${font}" seen)
  if(seen EQUAL -1)
    list(APPEND MAVROK_WEB_FONT_FILES "${font}")
    list(APPEND MAVROK_WEB_FONT_ARGS "${font}@${font}")
  endif()
endforeach()
add_custom_command(
  OUTPUT ${MAVROK_WEB_PAGE}/mavrok.data ${MAVROK_WEB_PAGE}/mavrok-data.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MAVROK_WEB_PAGE}
  COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${MAVROK_WEB_PAGE}/mavrok.data
    --preload ${MAVROK_WEB_ASSETS}@/assets ${MAVROK_WEB_FONT_ARGS} --exclude *.stamp
    --js-output=${MAVROK_WEB_PAGE}/mavrok-data.js --no-node
  DEPENDS ${MAVROK_WEB_ASSET_FILES} ${MAVROK_WEB_FONT_FILES}
  COMMENT "Data package"
  VERBATIM)

set(MAVROK_WEB_PAGE_FILES index.html page.css page.js)
set(MAVROK_WEB_PAGE_OUT "")
foreach(f IN LISTS MAVROK_WEB_PAGE_FILES)
  add_custom_command(OUTPUT ${MAVROK_WEB_PAGE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${MAVROK_WEB_SRC}/page/${f} ${MAVROK_WEB_PAGE}/${f}
    DEPENDS ${MAVROK_WEB_SRC}/page/${f}
    VERBATIM)
  list(APPEND MAVROK_WEB_PAGE_OUT ${MAVROK_WEB_PAGE}/${f})
endforeach()
# The pictures the page shows while the game loads.
foreach(f title loading)
  add_custom_command(OUTPUT ${MAVROK_WEB_PAGE}/${f}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${MAVROK_WEB_ASSETS}/sprites/${f}.png ${MAVROK_WEB_PAGE}/${f}.png
    DEPENDS ${MAVROK_WEB_ASSETS}/sprites/${f}.png
    VERBATIM)
  list(APPEND MAVROK_WEB_PAGE_OUT ${MAVROK_WEB_PAGE}/${f}.png)
endforeach()
# The game's font for the page's own text.
list(GET MAVROK_WEB_FONT_FILES 0 MAVROK_WEB_PAGE_FONT)
get_filename_component(MAVROK_WEB_PAGE_FONT_EXT ${MAVROK_WEB_PAGE_FONT} LAST_EXT)
add_custom_command(OUTPUT ${MAVROK_WEB_PAGE}/game-font${MAVROK_WEB_PAGE_FONT_EXT}
  COMMAND ${CMAKE_COMMAND} -E copy ${MAVROK_WEB_PAGE_FONT} ${MAVROK_WEB_PAGE}/game-font${MAVROK_WEB_PAGE_FONT_EXT}
  DEPENDS ${MAVROK_WEB_PAGE_FONT}
  VERBATIM)
file(WRITE ${CMAKE_BINARY_DIR}/font.css.in
  "@font-face { font-family: Game; src: url(game-font${MAVROK_WEB_PAGE_FONT_EXT}); }\n")
configure_file(${CMAKE_BINARY_DIR}/font.css.in ${MAVROK_WEB_PAGE}/font.css COPYONLY)
list(APPEND MAVROK_WEB_PAGE_OUT ${MAVROK_WEB_PAGE}/game-font${MAVROK_WEB_PAGE_FONT_EXT})

add_custom_target(mavrok_web_page ALL DEPENDS ${MAVROK_WEB_PAGE}/mavrok.data ${MAVROK_WEB_PAGE_OUT})
add_dependencies(mavrok_web mavrok_web_page)
