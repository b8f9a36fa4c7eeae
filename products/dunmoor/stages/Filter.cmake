# Envelope, low-pass filter and high-pass filter stages of a voice.
list(APPEND FRAGMENT_SOURCES EnvelopeStage.cpp VCFStage.cpp HpfStage.cpp)
list(APPEND FRAGMENT_LIBRARIES dunmoor_dsp dunmoor_xmod dunmoor_processing dunmoor_parameters korvane_xmod korvane_macros)
