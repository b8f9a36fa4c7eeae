# The sequencer stage, its state tree, the step-event queues and the MIDI export.
list(APPEND FRAGMENT_SOURCES
    SequencerMidiDragAndDrop.cpp
    SequencerStage.cpp
    SequencerStateTree.cpp
    StepEventQueue.cpp)
list(APPEND FRAGMENT_LIBRARIES dunmoor_processing dunmoor_parameters korvane_bindings korvane_listeners korvane_macros)
