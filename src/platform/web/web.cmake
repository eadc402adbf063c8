# The browser build: the SDL host and the whole game as WebAssembly
# (linked into ${CMAKE_BINARY_DIR}/linked), then tools/web/pack.mjs makes the
# page folder a server serves, ${CMAKE_BINARY_DIR}/page: the game, the
# assets of a desktop build in packages fetched in order, the page, the
# service worker and the manifest, under content-hashed names.
# scripts/web-build.sh drives it; README.md here tells how the pieces fit.
set(MAVROK_WEB_ASSETS "" CACHE PATH "A desktop build's assets folder (sprites/, sounds/, music/, *.json)")
if(NOT EXISTS "${MAVROK_WEB_ASSETS}/sprites.json")
  message(FATAL_ERROR "MAVROK_WEB_ASSETS (${MAVROK_WEB_ASSETS}) holds no sprites.json: build a desktop build's mavrok_assets first")
endif()
set(MAVROK_WEB_PAGE ${CMAKE_BINARY_DIR}/page)
set(MAVROK_WEB_LINKED ${CMAKE_BINARY_DIR}/linked)
set(MAVROK_WEB_SRC ${CMAKE_CURRENT_LIST_DIR})

add_executable(mavrok_web ${MAVROK_WEB_SRC}/main.cpp ${MAVROK_WEB_SRC}/saves.cpp)
target_compile_options(mavrok_web PRIVATE ${MAVROK_WARNINGS})
target_link_libraries(mavrok_web PRIVATE mavrok_sdl)
set_target_properties(mavrok_web PROPERTIES OUTPUT_NAME mavrok SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${MAVROK_WEB_LINKED}
  LINK_DEPENDS "${MAVROK_WEB_SRC}/pre.js;${MAVROK_WEB_SRC}/phone.js;${MAVROK_WEB_SRC}/library-funcs.json;${MAVROK_WEB_SRC}/pixel-ratio.js")
target_link_options(mavrok_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  # The smaller allocator: the game allocates little once a screen is up.
  -sMALLOC=emmalloc
  # wasm-opt's size passes again until they gain nothing: 2 KB, a second
  # of linking.
  -sBINARYEN_EXTRA_PASSES=--converge
  # The page writes the asset packages into the file system (delivery.js).
  -sFORCE_FILESYSTEM=1
  # SDL's audio calls helpers this emscripten does not link by itself. A
  # file, since the names start with a dollar sign that no build tool passes
  # through unharmed.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${MAVROK_WEB_SRC}/library-funcs.json
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  --pre-js ${MAVROK_WEB_SRC}/pre.js
  --js-library ${MAVROK_WEB_SRC}/pixel-ratio.js
  # SHELL: a second --pre-js alone would be dropped as a repeated option.
  "SHELL:--pre-js ${MAVROK_WEB_SRC}/phone.js")

# What the page is made from, so that any change packs it again: the assets
# and the fonts fonts.json names by absolute path (pack.mjs reads fonts.json
# itself and puts them in the game's file system at those very paths).
file(GLOB_RECURSE MAVROK_WEB_ASSET_FILES CONFIGURE_DEPENDS ${MAVROK_WEB_ASSETS}/*)
list(FILTER MAVROK_WEB_ASSET_FILES EXCLUDE REGEX "\\.stamp$")
file(READ ${MAVROK_WEB_ASSETS}/fonts.json MAVROK_WEB_FONTS_JSON)
string(REGEX MATCHALL "\"file\"[ \t]*:[ \t]*\"/[^\"]+\"" MAVROK_WEB_FONT_ENTRIES "${MAVROK_WEB_FONTS_JSON}")
set(MAVROK_WEB_FONT_FILES "")
foreach(entry IN LISTS MAVROK_WEB_FONT_ENTRIES)
  string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" font "${entry}")
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "font ${font} named in fonts.json is missing")
  endif()
  list(APPEND MAVROK_WEB_FONT_FILES "${font}")
endforeach()
list(REMOVE_DUPLICATES MAVROK_WEB_FONT_FILES)

find_program(MAVROK_WEB_NODE NAMES node nodejs REQUIRED)  # emscripten runs on it too
find_program(MAVROK_WEB_OGGENC oggenc REQUIRED)
find_program(MAVROK_WEB_ZOPFLIPNG zopflipng REQUIRED)  # scripts/install-web-deps.sh
find_program(MAVROK_WEB_PNGQUANT pngquant REQUIRED)
find_program(MAVROK_WEB_OGGDEC oggdec REQUIRED)  # effects judged by their spectra
find_program(MAVROK_WEB_RSVG rsvg-convert REQUIRED)
set(MAVROK_WEB_PAGE_SOURCES index.html page.css page.js delivery.js sw.js)
list(TRANSFORM MAVROK_WEB_PAGE_SOURCES PREPEND ${MAVROK_WEB_SRC}/page/)
set(MAVROK_WEB_PACK ${CMAKE_SOURCE_DIR}/tools/web/pack.mjs)
# and the modules it imports
file(GLOB MAVROK_WEB_PACK_MODULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/*.mjs)
add_custom_command(
  OUTPUT ${MAVROK_WEB_PAGE}/index.html ${MAVROK_WEB_PAGE}/sw.js
  COMMAND ${MAVROK_WEB_NODE} ${MAVROK_WEB_PACK} --game ${MAVROK_WEB_LINKED} --page-src ${MAVROK_WEB_SRC}/page
    --assets ${MAVROK_WEB_ASSETS} --art ${CMAKE_SOURCE_DIR}/assets/art --out ${MAVROK_WEB_PAGE}
    --work ${CMAKE_BINARY_DIR}/pack-work
  DEPENDS mavrok_web ${MAVROK_WEB_LINKED}/mavrok.js ${MAVROK_WEB_PACK} ${MAVROK_WEB_PACK_MODULES} ${MAVROK_WEB_PAGE_SOURCES}
    ${MAVROK_WEB_ASSET_FILES} ${MAVROK_WEB_FONT_FILES} ${CMAKE_SOURCE_DIR}/assets/art/logo.svg
  COMMENT "Page: packages, hashed names, compressed copies, service worker"
  VERBATIM)
add_custom_target(mavrok_web_page ALL DEPENDS ${MAVROK_WEB_PAGE}/index.html)
