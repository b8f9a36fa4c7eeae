# Oscillator and LFO stages.
list(APPEND FRAGMENT_SOURCES OscillatorStage.cpp LFOStage.cpp)
list(APPEND FRAGMENT_LIBRARIES dunmoor_dsp dunmoor_xmod dunmoor_processing korvane_xmod korvane_macros)
