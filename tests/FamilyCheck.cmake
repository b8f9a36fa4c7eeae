# Fails when a built binary carries symbols of a class family it must not hold.
#
#   cmake -DNM=<nm> -DFAMILY=<core_family|tarnex_family> -DFOREIGN=<other families>
#         -DLIST=<file naming one binary per line> -P FamilyCheck.cmake
#
# Every replaceable class sits in the inline namespace of its family, so its mangled names
# carry that namespace. A binary of one family that holds any symbol of another has linked
# (or compiled) a unit of the wrong family. At least one binary of the list must show its own
# family, so that a check reading nothing (stripped binaries, a renamed namespace) cannot pass.

file(STRINGS "${LIST}" binaries)
set(ownSeen FALSE)
set(failures "")

foreach(binary IN LISTS binaries)
    if(NOT EXISTS "${binary}")
        string(APPEND failures "  missing binary ${binary}\n")
        continue()
    endif()

    execute_process(COMMAND "${NM}" -C "${binary}"
                    OUTPUT_VARIABLE symbols ERROR_VARIABLE nmErrors RESULT_VARIABLE nmResult)

    if(NOT nmResult EQUAL 0)
        string(APPEND failures "  nm failed on ${binary}: ${nmErrors}\n")
        continue()
    endif()

    foreach(foreign IN LISTS FOREIGN)
        string(FIND "${symbols}" "${foreign}::" at)

        if(NOT at EQUAL -1)
            string(SUBSTRING "${symbols}" ${at} 160 sample)
            string(REGEX REPLACE "\n.*" "" sample "${sample}")
            string(APPEND failures "  ${binary} holds ${foreign} symbols, e.g. ${sample}\n")
        endif()
    endforeach()

    string(FIND "${symbols}" "${FAMILY}::" own)

    if(NOT own EQUAL -1)
        set(ownSeen TRUE)
    endif()
endforeach()

if(NOT ownSeen)
    string(APPEND failures "  no binary of the list holds a ${FAMILY} symbol\n")
endif()

if(failures)
    message(FATAL_ERROR "Class families mixed:\n${failures}")
endif()

list(LENGTH binaries count)
message(STATUS "${count} binaries hold only ${FAMILY} forms")
