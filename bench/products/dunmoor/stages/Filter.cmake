# Cost per voice per sample of the envelope, low-pass and high-pass stages.
korvane_add_benchmark(bench_dunmoor_filter SOURCES FilterStagesBench.cpp LIBRARIES dunmoor_stages dunmoor_parameters)
