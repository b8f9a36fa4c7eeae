korvane_add_test(dunmoor_wavetables_tests LABEL dunmoor
    SOURCES WavetablesTest.cpp
    LIBRARIES dunmoor_dsp)
