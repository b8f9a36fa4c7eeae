# Tests of the parameter smoother, the voice filters, the saturation and the envelopes.
korvane_add_test(dunmoor_filter_dsp_tests LABEL dunmoor
    SOURCES
        ParameterSmootherTest.cpp
        SallenKeyFilterTest.cpp
        StateVariableFilterTest.cpp
        EnvelopesTest.cpp
    LIBRARIES dunmoor_dsp)
