# Tests of the envelope, low-pass filter and high-pass filter stages.
korvane_add_test(dunmoor_filter_stages_tests LABEL dunmoor
    SOURCES
        EnvelopeStageTest.cpp
        VCFStageTest.cpp
        HpfStageTest.cpp
        FilterStagesBoundsTest.cpp
    LIBRARIES dunmoor_stages dunmoor_parameters)
# Shared fixtures: the processor owning Dunmoor's parameter set and the filter measurement.
target_include_directories(dunmoor_filter_stages_tests PRIVATE
    "${PROJECT_SOURCE_DIR}/tests/products/dunmoor/parameters"
    "${PROJECT_SOURCE_DIR}/tests/products/dunmoor/dsp")
