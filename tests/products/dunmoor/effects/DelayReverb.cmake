korvane_add_test(dunmoor_delay_reverb_tests LABEL dunmoor
    SOURCES
        DelayStageTest.cpp
        ReverbStageTest.cpp
        EffectRobustnessTest.cpp
    LIBRARIES dunmoor_effects)
