# Per-voice cost of the panning, macro and modulation stages.
korvane_add_benchmark(bench_dunmoor_modulation
    SOURCES ModulationStagesBench.cpp
    LIBRARIES dunmoor_stages dunmoor_parameters)
target_include_directories(bench_dunmoor_modulation PRIVATE "${PROJECT_SOURCE_DIR}/tests/products/dunmoor/parameters")
