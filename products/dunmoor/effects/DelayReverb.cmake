# The delay and reverb stages with their DSP.
list(APPEND FRAGMENT_SOURCES
    FeedbackDelay.cpp
    DelayStage.cpp
    TableLfo.cpp
    PredelayLine.cpp
    ReverbLine.cpp
    ReverbTank.cpp
    Reverb.cpp
    ReverbStage.cpp)
list(APPEND FRAGMENT_LIBRARIES dunmoor_xmod dunmoor_processing dunmoor_parameters korvane_macros dunmoor_resources)
