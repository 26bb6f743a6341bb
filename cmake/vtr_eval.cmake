# vtr-eval: the response of a saved design over a band, tolerance yield and
# plots, on the engine alone (rf, core and the tools' own code): the same
# evaluation, start-point and net-file code as the program, without the
# program record or the user interface.
add_executable(vtr-eval src/tools/vtr_eval_main.cpp)
target_link_libraries(vtr-eval PRIVATE vtr_tools)

# Its tests run the program as a user does; they live beside the per-folder
# test binaries but need the program built first.
if(VTR_TESTS)
  add_executable(test_vtr_eval ${CMAKE_SOURCE_DIR}/tests/eval/vtr_eval_test.cpp)
  target_link_libraries(test_vtr_eval PRIVATE vtr_engine GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_vtr_eval PRIVATE VTR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             VTR_EVAL_PROGRAM="$<TARGET_FILE:vtr-eval>")
  add_dependencies(test_vtr_eval vtr-eval)
  gtest_discover_tests(test_vtr_eval DISCOVERY_TIMEOUT 60)
endif()
