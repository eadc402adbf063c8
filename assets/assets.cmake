# Build-time asset generation. Every output lands in ${CMAKE_BINARY_DIR}/assets,
# next to the executables, where the game looks for it at run time.
set(MAVROK_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${MAVROK_ASSET_OUT})
set(MAVROK_ASSET_TARGETS "")
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/art.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/art.cmake)      # defines target mavrok_art
  list(APPEND MAVROK_ASSET_TARGETS mavrok_art)
endif()
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/audio.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/audio.cmake)    # defines target mavrok_audio
  list(APPEND MAVROK_ASSET_TARGETS mavrok_audio)
endif()
add_custom_target(mavrok_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/fonts.json ${MAVROK_ASSET_OUT}/fonts.json
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/pictures.json ${MAVROK_ASSET_OUT}/pictures.json
  COMMENT "Assets")
if(MAVROK_ASSET_TARGETS)
  add_dependencies(mavrok_assets ${MAVROK_ASSET_TARGETS})
endif()
