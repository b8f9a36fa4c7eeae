# Compiler settings shared by every target of the project.

find_program(KORVANE_CCACHE ccache)
if(KORVANE_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${KORVANE_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${KORVANE_CCACHE}")
endif()

if(KORVANE_SANITIZE)
    # Compressed debug info and packed relocations (UBSan's check records are full of
    # pointers) keep each sanitized program a fraction of its size; reports read the same.
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -gz)
    add_link_options(-fsanitize=address,undefined LINKER:-z,pack-relative-relocs LINKER:--compress-debug-sections=zlib)
endif()

if(KORVANE_SANITIZE_THREAD)
    if(KORVANE_SANITIZE)
        message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Warning flags for the project's own code (JUCE's sources are built without them).
add_library(korvane_warnings INTERFACE)
target_link_libraries(korvane_warnings INTERFACE juce::juce_recommended_warning_flags)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    # GCC 12 misreads juce::ListenerList's iterator bookkeeping as a dangling pointer.
    target_compile_options(korvane_warnings INTERFACE -Wno-dangling-pointer)
endif()

# korvane_add_library(<name> <sources>...)
# A static library of the project's own code. Headers are included relative to the root of
# the tree they live in: "core/parameters/HostParameters.h", "dunmoor/engine/Voice.h".
function(korvane_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_link_libraries(${name} PUBLIC korvane_juce PRIVATE korvane_warnings)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX MATCH "^[^/]+" tree "${rel}")
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/${tree}")
endfunction()

