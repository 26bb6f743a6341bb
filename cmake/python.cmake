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
  target_link_libraries(vtr_python PRIVATE vtr_tools)  # the engine alone: rf, core, the tools' code
  set_target_properties(vtr_python PROPERTIES OUTPUT_NAME _vantiro LIBRARY_OUTPUT_DIRECTORY ${VTR_PY_PACKAGE})
  # The package's Python files, its type stubs and the py.typed marker.
  file(GLOB vtr_py_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/python/vantiro/*.py
       ${CMAKE_SOURCE_DIR}/python/vantiro/*.pyi ${CMAKE_SOURCE_DIR}/python/vantiro/py.typed)
  foreach(src ${vtr_py_sources})
    get_filename_component(name ${src} NAME)
    configure_file(${src} ${VTR_PY_PACKAGE}/${name} COPYONLY)
  endforeach()
  add_custom_target(python
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vtr_python> ${CMAKE_SOURCE_DIR}/python/vantiro/
    DEPENDS vtr_python
    COMMENT "Copying the compiled core into python/vantiro (import vantiro from python/)")

  # Debian's python3 reads /usr/lib/python3/dist-packages (the package's
  # place) and, under another prefix, lib/python3.X/dist-packages (as
  # /usr/local/lib/python3.11/dist-packages); the prefix is known only when
  # installing.
  set(vtr_py_local lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/dist-packages)
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(vtr_py_dir lib/python3/dist-packages)
    else()
      set(vtr_py_dir ${vtr_py_local})
    endif()
    file(INSTALL \"$<TARGET_FILE:vtr_python>\" ${vtr_py_sources}
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${vtr_py_dir}/vantiro\")
    # Stripped as the programs are (make deb, cmake --install --strip).
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${vtr_py_dir}/vantiro/$<TARGET_FILE_NAME:vtr_python>\")
    endif()" COMPONENT python)
  install(FILES ${VTR_COPYRIGHT} ${CMAKE_BINARY_DIR}/doc/python3-vantiro/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-vantiro COMPONENT python)
  # The examples, with the module they need.
  file(GLOB vtr_examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.py)
  install(PROGRAMS ${vtr_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT python)
  # The package python3-vantiro, with the dependencies Debian's Python
  # packages declare: the python3 whose ABI the compiled core has, numpy
  # for the module; scikit-rf and Dask for its examples. The bytecode
  # python3 may write beside the files goes with them (prerm).
  set(vtr_py_abi ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
  math(EXPR vtr_py_next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-vantiro)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION
      "Python module of the VANTIRO matching-network engine\nThe designs of the VANTIRO Smith chart workbench from Python: evaluation\nover frequency as numpy arrays, closed-form matching networks, broadband\nladder optimisation and tolerance yield, with scikit-rf objects in and out.")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${vtr_py_abi}~), python3 (<< ${Python3_VERSION_MAJOR}.${vtr_py_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-scikit-rf, python3-distributed")
  configure_file(${CMAKE_SOURCE_DIR}/python/prerm ${CMAKE_BINARY_DIR}/python/debian/prerm COPYONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/python/debian/prerm)

  # pytest through CTest, with the programs the tests compare against.
  if(VTR_TESTS)
    add_test(NAME python.pytest
      COMMAND ${Python3_EXECUTABLE} -m pytest -q -p no:cacheprovider ${CMAKE_SOURCE_DIR}/python/tests
              --vtr-eval $<TARGET_FILE:vtr-eval> --vtr-match $<TARGET_FILE:vtr-match>
              --examples ${CMAKE_SOURCE_DIR}/examples --work ${CMAKE_BINARY_DIR}/tests/python_work)
    set_tests_properties(python.pytest PROPERTIES ENVIRONMENT "PYTHONPATH=${CMAKE_BINARY_DIR}/python;PYTHONDONTWRITEBYTECODE=1")
  endif()
endif()
