# The Python module vantiro (-DVTR_PYTHON=ON): the compiled core
# vantiro/_vantiro*.so (pybind11, Debian's pybind11-dev) beside the package's
# Python files, assembled in build/python/vantiro for the tests; `make python`
# also copies the core into python/vantiro so the source folder imports in
# place. Installed into Debian's python3 (dist-packages) with the programs.
if(VTR_PYTHON)
  find_package(Python3 REQUIRED COMPONENTS Interpreter Development.Module)
  find_package(pybind11 2.6 REQUIRED CONFIG)
  set(VTR_PY_PACKAGE ${CMAKE_BINARY_DIR}/python/vantiro)
  pybind11_add_module(vtr_python MODULE ${CMAKE_SOURCE_DIR}/python/vantiro_module.cpp)
  target_link_libraries(vtr_python PRIVATE vtr_app)
  set_target_properties(vtr_python PROPERTIES OUTPUT_NAME _vantiro LIBRARY_OUTPUT_DIRECTORY ${VTR_PY_PACKAGE})
  file(GLOB vtr_py_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/python/vantiro/*.py)
  foreach(src ${vtr_py_sources})
    get_filename_component(name ${src} NAME)
    configure_file(${src} ${VTR_PY_PACKAGE}/${name} COPYONLY)
  endforeach()
  add_custom_target(python
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vtr_python> ${CMAKE_SOURCE_DIR}/python/vantiro/
    DEPENDS vtr_python
    COMMENT "Copying the compiled core into python/vantiro (import vantiro from python/)")

  # Debian's python3 looks for packages in /usr/lib/python3/dist-packages;
  # another prefix gets the same relative place (PREFIX/lib/python3/dist-packages).
  set(VTR_PY_INSTALL_DIR lib/python3/dist-packages CACHE STRING "where make install puts the vantiro package")
  install(TARGETS vtr_python LIBRARY DESTINATION ${VTR_PY_INSTALL_DIR}/vantiro)
  install(FILES ${vtr_py_sources} DESTINATION ${VTR_PY_INSTALL_DIR}/vantiro)

  # pytest through CTest, with the programs the tests compare against.
  add_test(NAME python.pytest
    COMMAND ${Python3_EXECUTABLE} -m pytest -q -p no:cacheprovider ${CMAKE_SOURCE_DIR}/python/tests
            --vtr-eval $<TARGET_FILE:vtr-eval> --work ${CMAKE_BINARY_DIR}/tests/python_work)
  set_tests_properties(python.pytest PROPERTIES ENVIRONMENT "PYTHONPATH=${CMAKE_BINARY_DIR}/python;PYTHONDONTWRITEBYTECODE=1")
endif()
