korvane_add_test(dunmoor_sequencer_stage_tests LABEL dunmoor
    SOURCES
        StepEventQueueTest.cpp
        SequencerStageTest.cpp
        SequencerMidiExportTest.cpp
    LIBRARIES dunmoor_sequencer dunmoor_parameters)
