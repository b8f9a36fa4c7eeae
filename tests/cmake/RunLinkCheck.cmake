# Configures the small project twice: clean it must pass, with the forbidden link it must stop
# and name the target that reaches the library.

function(configure_case name extra out result)
    file(REMOVE_RECURSE "${SCRATCH}/${name}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}/${name}" "-DCHECK=${CHECK}" ${extra}
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
    file(REMOVE_RECURSE "${SCRATCH}/${name}")
    set(${out} "${output}${errors}" PARENT_SCOPE)
    set(${result} "${code}" PARENT_SCOPE)
endfunction()

configure_case(clean "-DFORBIDDEN_LINK=OFF" output code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "a project without the forbidden link was stopped:\n${output}")
endif()

configure_case(linked "-DFORBIDDEN_LINK=ON" output code)
if(code EQUAL 0)
    message(FATAL_ERROR "a Tarnex target linking the forbidden library went through")
endif()
if(NOT output MATCHES "tarnex_widgets must not link korvane_upb")
    message(FATAL_ERROR "stopped for another reason:\n${output}")
endif()
if(output MATCHES "dunmoor_widgets")
    message(FATAL_ERROR "a target outside Tarnex was named:\n${output}")
endif()
