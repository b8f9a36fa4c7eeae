korvane_add_test(core_upb_library_tests LABEL framework
    SOURCES
        MDL_ManagerTest.cpp
        BrowserPropertiesTest.cpp
        JobRunnerTest.cpp
    LIBRARIES korvane_upb)
