korvane_add_benchmark(bench_dunmoor_delay_reverb
    SOURCES DelayReverbBench.cpp
    LIBRARIES dunmoor_effects)
