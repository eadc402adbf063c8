# Sound effects and music, synthesised at build time by our own host tool
# from the parameters in audio.json.
find_package(nlohmann_json 3 REQUIRED)

set(MAVROK_SYNTH_DIR ${CMAKE_CURRENT_LIST_DIR}/../tools/synth)
cmake_path(NORMAL_PATH MAVROK_SYNTH_DIR)
set(MAVROK_SYNTH_LIB_SOURCES
  ${MAVROK_SYNTH_DIR}/dmath.cpp
  ${MAVROK_SYNTH_DIR}/dsp.cpp
  ${MAVROK_SYNTH_DIR}/layer.cpp
  ${MAVROK_SYNTH_DIR}/level.cpp
  ${MAVROK_SYNTH_DIR}/sound.cpp
  ${MAVROK_SYNTH_DIR}/music.cpp)

add_library(mavrok_synth STATIC ${MAVROK_SYNTH_LIB_SOURCES})
target_include_directories(mavrok_synth PUBLIC ${MAVROK_SYNTH_DIR})
target_compile_features(mavrok_synth PUBLIC cxx_std_20)
# Always optimised (rendering takes seconds otherwise) and never fused
# multiply-adds, so every build renders the same samples.
target_compile_options(mavrok_synth PRIVATE -Wall -Wextra -O2 -ffp-contract=off)
target_link_libraries(mavrok_synth PUBLIC nlohmann_json::nlohmann_json)

add_executable(mavrok-synth ${MAVROK_SYNTH_DIR}/main.cpp)
target_compile_options(mavrok-synth PRIVATE -Wall -Wextra)
find_package(Threads REQUIRED)
target_link_libraries(mavrok-synth PRIVATE mavrok_synth Threads::Threads)

set(MAVROK_AUDIO_JSON ${CMAKE_CURRENT_LIST_DIR}/audio.json)
set(MAVROK_AUDIO_STAMP ${MAVROK_ASSET_OUT}/audio.stamp)
# Music is rendered as WAV outside the assets folder and shipped as Ogg
# Vorbis, which the mixer streams from disk instead of holding it in memory.
set(MAVROK_MUSIC_WAV ${CMAKE_BINARY_DIR}/music-wav)
add_custom_command(
  OUTPUT ${MAVROK_AUDIO_STAMP}
  COMMAND mavrok-synth ${MAVROK_AUDIO_JSON} ${MAVROK_ASSET_OUT} --music-dir ${MAVROK_MUSIC_WAV}
          --stamp ${MAVROK_AUDIO_STAMP}
  DEPENDS mavrok-synth ${MAVROK_AUDIO_JSON}
  COMMENT "Synthesising sounds and music"
  VERBATIM)

# One encode per track, so they run side by side; the list of tracks is read
# from audio.json, which reconfigures the build when it changes.
find_program(MAVROK_OGGENC oggenc REQUIRED)
set(MAVROK_MUSIC_QUALITY 3)  # oggenc -q: about 110 kbit/s for these stereo tracks at 48 kHz
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MAVROK_AUDIO_JSON})
file(READ ${MAVROK_AUDIO_JSON} MAVROK_AUDIO_TEXT)
string(JSON MAVROK_TRACK_COUNT LENGTH "${MAVROK_AUDIO_TEXT}" music)
math(EXPR MAVROK_TRACK_LAST "${MAVROK_TRACK_COUNT} - 1")
set(MAVROK_MUSIC_FILES "")
file(MAKE_DIRECTORY ${MAVROK_ASSET_OUT}/music)
foreach(i RANGE ${MAVROK_TRACK_LAST})
  string(JSON track MEMBER "${MAVROK_AUDIO_TEXT}" music ${i})
  set(ogg ${MAVROK_ASSET_OUT}/music/${track}.ogg)
  # a fixed stream serial number keeps the bytes the same on every build
  add_custom_command(
    OUTPUT ${ogg}
    COMMAND ${MAVROK_OGGENC} --quiet -q ${MAVROK_MUSIC_QUALITY} --serial 1 -o ${ogg} ${MAVROK_MUSIC_WAV}/${track}.wav
    DEPENDS ${MAVROK_AUDIO_STAMP}
    COMMENT "Encoding ${track}.ogg"
    VERBATIM)
  list(APPEND MAVROK_MUSIC_FILES ${ogg})
endforeach()
add_custom_target(mavrok_audio DEPENDS ${MAVROK_AUDIO_STAMP} ${MAVROK_MUSIC_FILES})

# Test of the synthesiser; the main test run picks it up through ctest.
if(NOT TARGET GTest::gtest_main)
  find_package(GTest QUIET)
endif()
if(TARGET GTest::gtest_main OR GTest_FOUND)
  include(GoogleTest)
  add_executable(test_synth ${CMAKE_CURRENT_LIST_DIR}/../tests/tools/test_synth.cpp)
  target_compile_options(test_synth PRIVATE -Wall -Wextra -Werror)
  target_link_libraries(test_synth PRIVATE mavrok_synth GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_synth PRIVATE MAVROK_AUDIO_JSON="${MAVROK_AUDIO_JSON}")
  gtest_discover_tests(test_synth PROPERTIES LABELS unit)
endif()

# The loudest moment of a busy minute, mixed offline from the driver's record
# of sound starts (tools/mixpeak/README.md).
add_executable(mavrok-mixpeak ${CMAKE_CURRENT_LIST_DIR}/../tools/mixpeak/main.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/../tools/mixpeak/mixdown.cpp)
target_include_directories(mavrok-mixpeak PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/mixpeak)
target_compile_options(mavrok-mixpeak PRIVATE -Wall -Wextra)
target_link_libraries(mavrok-mixpeak PRIVATE mavrok_engine)
if(TARGET GTest::gtest_main OR GTest_FOUND)
  add_executable(test_mixpeak ${CMAKE_CURRENT_LIST_DIR}/../tests/tools/test_mixpeak.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/../tools/mixpeak/mixdown.cpp)
  target_include_directories(test_mixpeak PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/mixpeak)
  target_compile_options(test_mixpeak PRIVATE -Wall -Wextra -Werror)
  target_link_libraries(test_mixpeak PRIVATE mavrok_engine GTest::gtest_main)
  gtest_discover_tests(test_mixpeak PROPERTIES LABELS unit)
  # The streamed music against what was rendered.
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
  add_executable(test_music_ogg ${CMAKE_CURRENT_LIST_DIR}/../tests/tools/test_music_ogg.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/../tools/mixpeak/mixdown.cpp)
  target_include_directories(test_music_ogg PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tools/mixpeak)
  target_compile_options(test_music_ogg PRIVATE -Wall -Wextra -Werror)
  target_link_libraries(test_music_ogg PRIVATE mavrok_sdl PkgConfig::VORBISFILE PkgConfig::SDL2 GTest::gtest_main)
  target_compile_definitions(test_music_ogg PRIVATE MAVROK_MUSIC_DIR="${MAVROK_ASSET_OUT}/music"
                                                    MAVROK_MUSIC_WAV_DIR="${MAVROK_MUSIC_WAV}")
  add_dependencies(test_music_ogg mavrok_audio)
  gtest_discover_tests(test_music_ogg PROPERTIES LABELS unit)
  # With the game's volumes a busy minute of the run, music included, does
  # not clip. Runs on the built driver, sounds and music.
  add_test(NAME MixPeak.BusyMinuteWithTheMusicDoesNotClip
           COMMAND sh -c "\"$1\" script 60 | \"$2\" - | \"$1\" mix \"$3\" --music \"$4\" --max-peak 0"
                   sh $<TARGET_FILE:mavrok-mixpeak> $<TARGET_FILE:mavrok-sim> ${MAVROK_ASSET_OUT}
                   ${MAVROK_MUSIC_WAV}/music_run.wav)
  set_tests_properties(MixPeak.BusyMinuteWithTheMusicDoesNotClip PROPERTIES LABELS scenario)
endif()
