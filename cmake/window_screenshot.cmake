# F12 of the window program under a virtual X server, its files against the
# headless driver's picture of the same screen.
if(TARGET vtr AND TARGET vtr-replay)
  add_test(NAME e2e.screenshot
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/screenshot_e2e.sh $<TARGET_FILE:vtr> $<TARGET_FILE:vtr-replay>
            ${CMAKE_BINARY_DIR}/run ${CMAKE_BINARY_DIR}/tests/e2e_screenshot_work)
endif()
