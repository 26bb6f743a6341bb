# The random-key soak: a driver shared by the soak program (vtr-soak), the
# fuzz targets and the app tests, and a short run that every test run makes.
# Without the tests it is built only when asked for (make soak).
add_library(vtr_soak STATIC ${CMAKE_SOURCE_DIR}/tests/soak/soak_driver.cpp)
target_include_directories(vtr_soak PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(vtr_soak PUBLIC vtr_engine)

add_executable(vtr-soak ${CMAKE_SOURCE_DIR}/tests/soak/soak_main.cpp)
target_link_libraries(vtr-soak PRIVATE vtr_soak)
add_dependencies(vtr-soak grid_picture)

if(VTR_TESTS)
  add_test(NAME soak.short
    COMMAND vtr-soak --seeds 1-6 --keys 4000 --dir ${CMAKE_BINARY_DIR}/tests/soak_work
            --picture ${CMAKE_BINARY_DIR}/run/vtr.pic)
  # test_app (tests/app) holds the soak's own tests; it is made later, in tests/.
  cmake_language(DEFER CALL target_link_libraries test_app PRIVATE vtr_soak)
else()
  set_target_properties(vtr_soak vtr-soak PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
