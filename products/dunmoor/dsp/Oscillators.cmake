# Wavetables and the voice LFO.
list(APPEND FRAGMENT_SOURCES Wavetables.cpp LFO.cpp LogInterpolate.cpp)
