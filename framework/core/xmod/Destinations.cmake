# The cross-modulated parameter and processor, the destinations' host parameters, the clipboard.
list(APPEND KORVANE_XMOD_SOURCES
    XModClipboard.cpp
    XModParameter.cpp
    XModProcessorParameterBase.cpp
    XModProcessorParameterGenerator.cpp)
list(APPEND KORVANE_XMOD_LIBRARIES korvane_processing korvane_macros korvane_host_parameters)
