# Parameter smoother, voice filters (Sallen-Key low-pass sections, state-variable high-pass),
# saturation and the two voice envelopes.
list(APPEND FRAGMENT_SOURCES
    ParameterSmoother.cpp
    SallenKeyFilter.cpp
    Filter_12.cpp
    Filter_24.cpp
    StateVariableFilter.cpp
    Envelope1.cpp
    Envelope2.cpp)
list(APPEND FRAGMENT_LIBRARIES korvane_host_parameters)
