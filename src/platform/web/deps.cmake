# Libraries of the browser build. SDL2 and its companions are static
# WebAssembly libraries under MAVROK_WEB_LIBS (built by scripts/web-libs.sh);
# nlohmann-json is headers only, copied from the desktop's package so no
# desktop include folder ever reaches the WebAssembly compiler.
set(MAVROK_WEB_LIBS "" CACHE PATH "Prefix of the WebAssembly SDL2 libraries (scripts/web-libs.sh prints it)")
set(MAVROK_JSON_INCLUDE "/usr/include" CACHE PATH "Folder holding nlohmann/json.hpp")
if(NOT EXISTS "${MAVROK_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "MAVROK_WEB_LIBS (${MAVROK_WEB_LIBS}) holds no libSDL2.a: run scripts/web-libs.sh")
endif()
if(NOT EXISTS "${MAVROK_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "no nlohmann/json.hpp under MAVROK_JSON_INCLUDE (${MAVROK_JSON_INCLUDE})")
endif()

file(COPY "${MAVROK_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/include")

add_library(mavrok_web_sdl INTERFACE)
target_include_directories(mavrok_web_sdl INTERFACE "${MAVROK_WEB_LIBS}/include/SDL2")
target_link_libraries(mavrok_web_sdl INTERFACE
  "${MAVROK_WEB_LIBS}/lib/libSDL2_mixer.a" "${MAVROK_WEB_LIBS}/lib/libSDL2_ttf.a"
  "${MAVROK_WEB_LIBS}/lib/libSDL2_image.a" "${MAVROK_WEB_LIBS}/lib/libfreetype.a"
  "${MAVROK_WEB_LIBS}/lib/libSDL2.a")

# Built for size: every byte of the game is downloaded before its first
# frame on a phone's network. -Oz with link-time optimisation across the
# game's own libraries (the SDL libraries are plain archives); the frame
# costs a fraction of a millisecond of the game's code either way.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
# Full LTO: the system libraries this emscripten ships prebuilt are the full
# kind (its cache has no thin ones).
add_compile_options(-flto)
add_link_options(-flto)
