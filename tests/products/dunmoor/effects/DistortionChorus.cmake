# Tests of the distortion and the chorus.
korvane_add_test(dunmoor_distortion_chorus_tests LABEL dunmoor
    SOURCES
        DistortionTest.cpp
        ChorusTest.cpp
        DistortionChorusBoundsTest.cpp
    LIBRARIES dunmoor_effects dunmoor_parameters)
# The processor that owns Dunmoor's parameter set is shared with the parameter tests.
target_include_directories(dunmoor_distortion_chorus_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/products/dunmoor/parameters")
