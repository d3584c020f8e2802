# peltra_resources(<target> <script>): compiles a module's resource script with rescomp into the
# target. The module name is the target's output name in upper case; for a program the table is
# the one that hInstance 0 answers.
function(peltra_resources target script)
  get_filename_component(script_abs ${script} ABSOLUTE)
  get_target_property(type ${target} TYPE)
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  string(TOUPPER ${output_name} module)
  set(program_flag)
  if(type STREQUAL "EXECUTABLE")
    set(program_flag --program)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND rescomp ${script_abs} ${out} ${module} ${program_flag} --depfile ${out}.d
    DEPENDS rescomp ${script_abs}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${module}")
  # A library's resources go with its objects, so that its white-box tests carry them too.
  if(TARGET ${target}_objects)
    target_sources(${target}_objects PRIVATE ${out})
  else()
    target_sources(${target} PRIVATE ${out})
  endif()
endfunction()
