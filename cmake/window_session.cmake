# One whole session of the window program under a virtual X server, typed
# with xdotool, against the headless driver running the same keys.
if(TARGET vtr AND TARGET vtr-replay)
  add_test(NAME e2e.session
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/e2e/session_e2e.py $<TARGET_FILE:vtr> $<TARGET_FILE:vtr-replay>
            ${CMAKE_BINARY_DIR}/run ${CMAKE_BINARY_DIR}/tests/e2e_session_work)
  set_tests_properties(e2e.session PROPERTIES TIMEOUT 180)
endif()
