# The distortion and the chorus of the effect chain.
list(APPEND FRAGMENT_SOURCES
    Waveshaper.cpp
    Distortion.cpp
    DistortionStage.cpp
    Chorus.cpp
    ChorusStage.cpp)
list(APPEND FRAGMENT_LIBRARIES dunmoor_xmod dunmoor_parameters dunmoor_processing korvane_xmod korvane_macros)
