# Cost of the distortion and the chorus per second of stereo audio.
korvane_add_benchmark(bench_dunmoor_distortion_chorus
    SOURCES DistortionChorusBench.cpp
    LIBRARIES dunmoor_effects dunmoor_parameters)
