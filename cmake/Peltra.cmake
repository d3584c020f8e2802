# peltra_library(<target> SOURCES ... [LINKS ...] [INCLUDES ...] [OUTPUT <name>])
# A shared library in build/lib/lib<output>.so; <output> defaults to the target name.
# Its code is compiled once into the object library <target>_objects, of which the shared library
# is made: white-box tests link <target>_objects and see the library's internals, while every other
# module links <target> and sees only what it exports. Symbols are hidden unless declared PLT_API
# (the extern "C" entries). INCLUDES are the folders of its public face (its include/ folder with
# the exported entries and their contracts), the only ones users of the library see; the module's
# own folder is seen by its objects and its white-box tests alone.
function(peltra_library target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;LINKS;INCLUDES" ${ARGN})
  add_library(${target}_objects OBJECT ${ARG_SOURCES})
  set_target_properties(${target}_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target}_objects PUBLIC ${ARG_LINKS})
  target_include_directories(${target}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
  add_library(${target} SHARED)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(ARG_OUTPUT)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT})
  endif()
  # Linked directly, the object library's objects make up the shared library.
  target_link_libraries(${target} PRIVATE ${target}_objects)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  if(ARG_INCLUDES)
    target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
  endif()
endfunction()

# peltra_program(<target> SOURCES ... [LINKS ...]) : a program in build/bin/<target>.
function(peltra_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
endfunction()

# peltra_test(<target> SOURCES ... [LINKS ...]) : a GoogleTest program registered with CTest.
# Its main (tools/testing/test_main.cpp) sets PELTRA_FIXTURES, PELTRA_SOURCE_DIR, PELTRA_BUILD_DIR
# and PELTRA_LIBPATH when the caller has not, and the sanitizers' defaults.
function(peltra_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT TARGET peltra_test_main)
    add_library(peltra_test_main STATIC ${CMAKE_SOURCE_DIR}/tools/testing/test_main.cpp)
    target_link_libraries(peltra_test_main PUBLIC GTest::gtest)
    target_include_directories(peltra_test_main PUBLIC ${CMAKE_SOURCE_DIR}/tools/testing)
    target_compile_definitions(peltra_test_main PRIVATE
      PELTRA_SOURCE_DIR_VALUE="${CMAKE_SOURCE_DIR}" PELTRA_BUILD_DIR_VALUE="${CMAKE_BINARY_DIR}")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PELTRA_TEST_BIN_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} peltra_test_main GTest::gtest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# peltra_fuzzer(<name> SOURCE <file> [LINKS ...] [CORPUS <dir>])
# <file> defines LLVMFuzzerTestOneInput. With PELTRA_FUZZ (clang) it becomes a libFuzzer program;
# otherwise it is linked with a replay driver and CTest replays every file of the corpus through it,
# so the corpus of broken files is checked on every test run under the sanitizers. Both see the
# fuzz helpers of tools/fuzz; libFuzzer programs read the leak suppressions of
# tools/fuzz/leak_suppressions.txt.
function(peltra_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LINKS" ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  if(PELTRA_FUZZ)
    add_executable(${name} ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/tools/fuzz/leak_defaults.cpp)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/fuzz)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tools/fuzz/leak_defaults.cpp PROPERTIES COMPILE_DEFINITIONS
      PELTRA_LEAK_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/tools/fuzz/leak_suppressions.txt")
  else()
    add_executable(${name}_replay ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/tools/fuzz/replay_main.cpp)
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PELTRA_TEST_BIN_DIR})
    target_link_libraries(${name}_replay PRIVATE ${ARG_LINKS})
    target_include_directories(${name}_replay PRIVATE ${CMAKE_SOURCE_DIR}/tools/fuzz)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${ARG_CORPUS})
    set_tests_properties(fuzz_replay.${name} PROPERTIES
      ENVIRONMENT "PELTRA_LIBPATH=${CMAKE_BINARY_DIR}/lib;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()

# peltra_benchmark(<target> SOURCES ... [LINKS ...]) : a Google Benchmark program in build/bench.
function(peltra_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT PELTRA_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
  # `cmake --build <tree> --target benchmarks` builds every benchmark and what it needs, nothing else.
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${target})
endfunction()

# peltra_subfolder_tests(<prefix> LINKS ...) : for a library built from several subfolders, each
# subfolder's tests/*.cpp become the test program <prefix>_<sub>_tests (a tests/host.rc beside them
# compiled in as the host program's resources), and its fuzz/CMakeLists.txt joins the build.
function(peltra_subfolder_tests prefix)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB subfolders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(subfolder IN LISTS subfolders)
    if(NOT IS_DIRECTORY ${subfolder})
      continue()
    endif()
    get_filename_component(sub ${subfolder} NAME)
    file(GLOB sub_tests CONFIGURE_DEPENDS ${subfolder}/tests/*.cpp)
    if(sub_tests)
      peltra_test(${prefix}_${sub}_tests SOURCES ${sub_tests} LINKS ${ARG_LINKS})
      if(EXISTS ${subfolder}/tests/host.rc)
        peltra_resources(${prefix}_${sub}_tests ${subfolder}/tests/host.rc)
      endif()
    endif()
    if(EXISTS ${subfolder}/fuzz/CMakeLists.txt)
      add_subdirectory(${subfolder}/fuzz)
    endif()
  endforeach()
endfunction()
