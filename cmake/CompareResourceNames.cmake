# Rewrites the generated BinaryData::getNamedResource so that a hash match returns the
# resource only when the requested name is that resource's name. Run with -DLOOKUP_SOURCE=<file>.

file(READ "${LOOKUP_SOURCE}" source)

string(FIND "${source}" "requestedName" already_done)
if(NOT already_done EQUAL -1)
    return()
endif()

set(hash_start "    unsigned int hash = 0;\n")
set(case_pattern "case (0x[0-9a-fA-F]+):  numBytes = ([0-9]+); return ([A-Za-z0-9_]+);")

string(FIND "${source}" "${hash_start}" start_at)
string(REGEX MATCH "${case_pattern}" first_case "${source}")

if(start_at EQUAL -1 OR NOT first_case)
    message(FATAL_ERROR "${LOOKUP_SOURCE}: unexpected layout of the generated resource lookup")
endif()

string(REPLACE "${hash_start}"
    "    const char* const requestedName = resourceNameUTF8;\n${hash_start}" source "${source}")
string(REGEX REPLACE "${case_pattern}"
    "case \\1:  if (requestedName != nullptr && std::strcmp (requestedName, \"\\3\") == 0) { numBytes = \\2; return \\3; } break;"
    source "${source}")

file(WRITE "${LOOKUP_SOURCE}" "${source}")
