# libFuzzer targets (clang), one per reader of outside data: tests/fuzz/*.cpp,
# built and run by tools/run_fuzzers.sh. They need no GoogleTest.
if(VTR_FUZZ)
  file(GLOB fsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
  foreach(f ${fsrcs})
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE vtr_engine vtr_soak)  # vtr_soak: the program's state and screen checks
    # Where tools/run_fuzzers.sh runs them from.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endforeach()
endif()
