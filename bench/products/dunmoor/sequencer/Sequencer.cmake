korvane_add_benchmark(bench_dunmoor_sequencer
    SOURCES SequencerBench.cpp
    LIBRARIES dunmoor_sequencer)
