korvane_add_test(core_xmod_tests LABEL framework
    SOURCES
        XModHostParametersTest.cpp
        XModParameterTest.cpp
        XModdedProcessorTest.cpp
    LIBRARIES korvane_xmod)
