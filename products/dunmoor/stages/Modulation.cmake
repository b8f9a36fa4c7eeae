# The panning, macro and modulation stages of a voice.
list(APPEND FRAGMENT_SOURCES
    PanningStage.cpp
    MacroStage.cpp
    MidiMessageMapper.cpp
    ModulationStage.cpp
    ModulationRouter.cpp)
list(APPEND FRAGMENT_LIBRARIES dunmoor_processing dunmoor_macros dunmoor_parameters korvane_xmod dunmoor_dsp)
