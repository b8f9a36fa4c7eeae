korvane_add_test(dunmoor_sequencer_tests LABEL dunmoor
    SOURCES SequencerClockTest.cpp SequencerPlayTest.cpp
    LIBRARIES dunmoor_sequencer)
