# The modulator base, the modulation LFO with its oscillator bank, the modulation envelope.
list(APPEND KORVANE_XMOD_SOURCES
    Modulator.cpp
    LfoOscBank.cpp
    XLfo.cpp
    XAdsr.cpp)
list(APPEND KORVANE_XMOD_LIBRARIES korvane_processing)
