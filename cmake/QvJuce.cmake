# JUCE 7 from Debian's juce-modules-source, compiled once into one static,
# position-independent library with hidden symbols that every target links.
# (Each target linking a juce::juce_* module directly would compile its own copy.)
find_package(JUCE 7.0.5 CONFIG REQUIRED)

add_library(velbrin_juce STATIC)
target_link_libraries(velbrin_juce
  PRIVATE juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_graphics
          juce::juce_gui_basics juce::juce_gui_extra juce::juce_opengl
          juce::juce_audio_basics juce::juce_audio_devices juce::juce_audio_formats
  PUBLIC  juce::juce_recommended_config_flags juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(velbrin_juce
  PUBLIC JUCE_USE_CURL=0 JUCE_WEB_BROWSER=0 JUCE_DISPLAY_SPLASH_SCREEN=0 JUCE_MODAL_LOOPS_PERMITTED=1
         JUCE_USE_MP3AUDIOFORMAT=1 JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0
         JUCE_ALSA=1 JUCE_JACK=0 JUCE_STRICT_REFCOUNTEDPOINTER=1
  INTERFACE $<TARGET_PROPERTY:velbrin_juce,COMPILE_DEFINITIONS>)
target_include_directories(velbrin_juce INTERFACE $<TARGET_PROPERTY:velbrin_juce,INCLUDE_DIRECTORIES>)
set_target_properties(velbrin_juce PROPERTIES
  CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  UNITY_BUILD OFF)

# The VST3 interfaces and base classes that Debian's JUCE ships.
set(QV_VST3_SDK_DIR ${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK)
