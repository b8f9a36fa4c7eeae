korvane_add_test(core_xmod_modulators_tests LABEL framework
    SOURCES
        LfoOscBankTest.cpp
        XLfoTest.cpp
        XAdsrTest.cpp
    LIBRARIES korvane_xmod korvane_host_parameters)
