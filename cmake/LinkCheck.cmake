# korvane_check_never_linked(FORBIDDEN <target> PREFIXES <name prefixes>... TARGETS <targets>...)
# Stops the configuration when a named target, or any target whose name starts with one of the
# prefixes, links the forbidden library directly or through any library it links.

function(_korvane_link_closure target out)
    set(seen "")
    set(queue "${target}")

    while(queue)
        list(POP_FRONT queue current)

        if(NOT TARGET "${current}" OR "${current}" IN_LIST seen)
            continue()
        endif()

        list(APPEND seen "${current}")
        get_target_property(type "${current}" TYPE)
        set(links "")

        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct "${current}" LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()

        get_target_property(interface "${current}" INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()

        foreach(link IN LISTS links)
            # $<LINK_ONLY:x>, $<LINK_LIBRARY:FEATURE,x>, ::@(directory) markers
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            string(REGEX REPLACE "^\\$<LINK_LIBRARY:[^,]*,(.*)>$" "\\1" link "${link}")
            string(REGEX REPLACE "^::@\\(.*\\)$" "" link "${link}")
            string(REPLACE "," ";" parts "${link}")
            list(APPEND queue ${parts})
        endforeach()
    endwhile()

    set(${out} "${seen}" PARENT_SCOPE)
endfunction()

function(_korvane_all_targets directory out)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)

    foreach(child IN LISTS children)
        _korvane_all_targets("${child}" childTargets)
        list(APPEND targets ${childTargets})
    endforeach()

    set(${out} "${targets}" PARENT_SCOPE)
endfunction()

function(korvane_check_never_linked)
    cmake_parse_arguments(ARG "" "FORBIDDEN" "PREFIXES;TARGETS" ${ARGN})
    _korvane_all_targets("${PROJECT_SOURCE_DIR}" all)
    set(checked ${ARG_TARGETS})

    foreach(target IN LISTS all)
        foreach(prefix IN LISTS ARG_PREFIXES)
            string(FIND "${target}" "${prefix}" at)
            if(at EQUAL 0)
                list(APPEND checked "${target}")
            endif()
        endforeach()
    endforeach()

    list(REMOVE_DUPLICATES checked)
    set(offenders "")

    foreach(target IN LISTS checked)
        _korvane_link_closure("${target}" closure)
        if("${ARG_FORBIDDEN}" IN_LIST closure)
            list(APPEND offenders "${target}")
        endif()
    endforeach()

    if(offenders)
        list(JOIN offenders ", " names)
        message(FATAL_ERROR "${names} must not link ${ARG_FORBIDDEN}")
    endif()
endfunction()
