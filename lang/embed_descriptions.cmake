# Turns reference_descriptions.txt (NAME<TAB>description per line) into C++ initialisers
# {"NAME", "description"}, so that the reference texts carry them without reading files at run time.
# Run as: cmake -DINPUT=<txt> -DOUTPUT=<inc> -P embed_descriptions.cmake
file(READ "${INPUT}" content)
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\\" "\\\\" content "${content}")
string(REPLACE "\"" "\\\"" content "${content}")
if(NOT content MATCHES "\n$")
  string(APPEND content "\n")
endif()
string(REGEX REPLACE "([^\t\n]+)\t([^\n]*)\n" "    {\"\\1\", \"\\2\"},\n" entries "${content}")
if(entries MATCHES "(^|\n)([^ \n][^\n]*)")
  message(FATAL_ERROR "${INPUT}: a line without NAME<TAB>description: ${CMAKE_MATCH_2}")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from reference_descriptions.txt; do not edit.\n${entries}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
