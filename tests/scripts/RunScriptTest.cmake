# Runs a copy of scripts/run.sh with arguments it must refuse and checks that each exits
# non-zero and says why. The copy stands alone in a scratch folder: were the check ever moved
# after the install or the build, the copy would find neither script nor sources and fail
# there, instead of building anything.
#
#   cmake -DSCRIPT=<path of run.sh> -DSCRATCH=<scratch folder> -P RunScriptTest.cmake

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/scripts")
set(script "${SCRATCH}/scripts/run.sh")
file(COPY_FILE "${SCRIPT}" "${script}")
set(failures "")

# run(<expected exit> <text the output must hold> <arguments>...)
function(run expected text)
    execute_process(COMMAND bash "${script}" ${ARGN}
                    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code TIMEOUT 20)
    string(FIND "${out}" "${text}" at)
    if(NOT code STREQUAL "${expected}" OR at EQUAL -1)
        string(APPEND failures "  run.sh ${ARGN}: exit ${code} (expected ${expected}), output:\n${out}\n")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()

run(2 "There is no program called \"Velotne\". The programs are: Dunmoor, Velotone." Velotne)
run(2 "Tarnex has no standalone program" Tarnex)
run(2 "Usage: bash scripts/run.sh [Dunmoor|Velotone]" Dunmoor Velotone)
run(0 "Usage: bash scripts/run.sh [Dunmoor|Velotone]" --help)

file(REMOVE_RECURSE "${SCRATCH}")

if(failures)
    message(FATAL_ERROR "run.sh accepted or mishandled arguments:\n${failures}")
endif()
