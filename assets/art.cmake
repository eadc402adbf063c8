# Pictures: every assets/art/<name>.svg is rasterised to sprites/<name>.png next to
# the game; the manifest (frame sizes, origins, outlines) is copied beside them.
# The SVGs are committed sources (written by tools/art/gen.py), so the build only
# needs rsvg-convert.
find_program(MAVROK_RSVG_CONVERT rsvg-convert REQUIRED)

file(GLOB MAVROK_ART_SVGS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/art/*.svg)
file(MAKE_DIRECTORY ${MAVROK_ASSET_OUT}/sprites)

set(MAVROK_ART_OUTPUTS "")
foreach(svg IN LISTS MAVROK_ART_SVGS)
  get_filename_component(name ${svg} NAME_WLE)
  set(png ${MAVROK_ASSET_OUT}/sprites/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${MAVROK_RSVG_CONVERT} --format=png -o ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Picture ${name}"
    VERBATIM)
  list(APPEND MAVROK_ART_OUTPUTS ${png})
endforeach()

set(MAVROK_SPRITES_JSON ${MAVROK_ASSET_OUT}/sprites.json)
add_custom_command(OUTPUT ${MAVROK_SPRITES_JSON}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/sprites.json ${MAVROK_SPRITES_JSON}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sprites.json
  COMMENT "Sprite manifest"
  VERBATIM)
list(APPEND MAVROK_ART_OUTPUTS ${MAVROK_SPRITES_JSON})

add_custom_target(mavrok_art DEPENDS ${MAVROK_ART_OUTPUTS})
