# Compiles a resource script that names no outside file and checks that the depfile lists the
# script as the output's input: Ninja treats a depfile without inputs as missing and would redo
# the step on every build.
file(MAKE_DIRECTORY ${WORK})
set(script ${WORK}/strings_only.rc)
file(WRITE ${script} "STRINGTABLE\n  1 \"One\"\nEND\n")
execute_process(COMMAND ${RESCOMP} ${script} ${WORK}/strings_only.cpp STRINGS --depfile ${WORK}/strings_only.d
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rescomp failed: ${result}")
endif()
file(READ ${WORK}/strings_only.d depfile)
string(FIND "${depfile}" ": ${script}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the depfile does not list the script: ${depfile}")
endif()
