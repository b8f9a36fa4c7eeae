korvane_add_test(dunmoor_oscillator_stage_tests LABEL dunmoor
    SOURCES OscillatorStageTest.cpp LFOStageTest.cpp OscillatorStagesBoundsTest.cpp
    LIBRARIES dunmoor_stages dunmoor_parameters)
