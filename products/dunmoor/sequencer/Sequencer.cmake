list(APPEND FRAGMENT_SOURCES Sequencer.cpp)
list(APPEND FRAGMENT_LIBRARIES korvane_sequencer)
