# vtr-match: matching synthesis on the command line, writing net files, on
# the engine alone (rf, core and the tools' own code).
add_executable(vtr-match src/tools/vtr_match_main.cpp)
target_link_libraries(vtr-match PRIVATE vtr_tools)

# The command line end to end: bad input, the table and JSON, the files, and
# one file opened with ctrl-R by the headless driver.
if(VTR_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME vtr_match.cli
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/app/vtr_match_cli_test.py
            --match $<TARGET_FILE:vtr-match> --replay $<TARGET_FILE:vtr-replay> --eval $<TARGET_FILE:vtr-eval>
            --run-dir ${CMAKE_BINARY_DIR}/run --work ${CMAKE_BINARY_DIR}/tests/vtr_match_work)
  # Both tools under an Italian and a German LC_ALL: every byte as under C.
  add_test(NAME tools.process_locale
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/app/tools_locale_test.py
            --eval $<TARGET_FILE:vtr-eval> --match $<TARGET_FILE:vtr-match>
            --work ${CMAKE_BINARY_DIR}/tests/tools_locale_work)
  set_tests_properties(tools.process_locale PROPERTIES SKIP_RETURN_CODE 77)
  # Ctrl-C into long runs of both tools.
  add_test(NAME tools.interrupt
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/app/interrupt_cli_test.py
            --eval $<TARGET_FILE:vtr-eval> --match $<TARGET_FILE:vtr-match>
            --work ${CMAKE_BINARY_DIR}/tests/interrupt_work)
endif()
