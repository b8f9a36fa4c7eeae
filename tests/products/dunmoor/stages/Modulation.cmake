# Tests of the panning, macro and modulation stages.
korvane_add_test(dunmoor_modulation_stages_tests LABEL dunmoor
    SOURCES
        PanningStageTest.cpp
        MacroStageTest.cpp
        ModulationStageTest.cpp
        ModulationStagesBoundsTest.cpp
        ModulationRouterTest.cpp
    LIBRARIES dunmoor_stages dunmoor_parameters)
# The processor that owns Dunmoor's parameter set is shared with the parameter tests.
target_include_directories(dunmoor_modulation_stages_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/products/dunmoor/parameters")
