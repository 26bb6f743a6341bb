# Draws pictures with the program itself: runs key scripts through
# vtr-replay in a fresh run directory (the built grid picture and the
# English configuration, so no language screen), started in OUT_DIR so that
# the scripts' own {png FILE} snapshots land there. A script's "#cfg TEXT"
# lines, as in the key-script tests, replace the configuration.
#
#   cmake -DREPLAY=vtr-replay -DRUN_DIR=build/run -DWORK=DIR -DOUT_DIR=DIR
#         -DSCALE=WxH [-DCROP=WxH+X+Y]
#         (-DSCRIPT=FILE -DPNG=FILE | "-DSCRIPTS=FILE;FILE...")
#         -P render_keys.cmake
#
# With SCRIPT, the last screen is written to PNG as well.
foreach(var REPLAY RUN_DIR WORK OUT_DIR SCALE)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "render_keys.cmake: ${var} is not set")
  endif()
endforeach()

set(options --png-scale ${SCALE})
if(DEFINED CROP AND NOT CROP STREQUAL "")
  list(APPEND options --png-crop ${CROP})
endif()
if(DEFINED SCRIPT AND NOT SCRIPT STREQUAL "")
  set(SCRIPTS ${SCRIPT})
endif()
if(NOT SCRIPTS)
  message(FATAL_ERROR "render_keys.cmake: give SCRIPT or SCRIPTS")
endif()

file(MAKE_DIRECTORY ${OUT_DIR})
foreach(script ${SCRIPTS})
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  file(COPY ${RUN_DIR}/vtr.pic DESTINATION ${WORK})
  file(STRINGS ${script} cfg_lines REGEX "^#cfg ")
  if(cfg_lines)
    list(TRANSFORM cfg_lines REPLACE "^#cfg " "")
    list(JOIN cfg_lines "\r\n" cfg)
  else()
    set(cfg "299.792, 20, \"\", \"E\", 32, 32, 1, 2, 4, 56")
  endif()
  file(WRITE ${WORK}/vtr.cfg "${cfg}\r\n")
  set(args --dir ${WORK} ${options})
  if(DEFINED PNG AND NOT PNG STREQUAL "")
    get_filename_component(png_dir ${PNG} DIRECTORY)
    file(MAKE_DIRECTORY ${png_dir})
    list(APPEND args --png ${PNG})
  endif()
  execute_process(
    COMMAND ${REPLAY} ${args} ${script}
    WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE result
    ERROR_VARIABLE errors
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "vtr-replay ${script} failed (${result}): ${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
