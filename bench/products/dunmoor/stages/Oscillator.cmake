korvane_add_benchmark(bench_dunmoor_oscillator
    SOURCES OscillatorBench.cpp
    LIBRARIES dunmoor_stages dunmoor_parameters)
