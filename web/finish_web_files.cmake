# The last step of the web build (cmake -P, from web/CMakeLists.txt): writes
# the size of vantiro.wasm into vantiro.js, where the page shows the
# download's progress, then makes the precompressed copies beside the three
# files: NAME.gz always, NAME.br where a brotli tool was found.
#   -DDIR=<build dir> -DGZIP=<gzip> [-DBROTLI=<brotli>]
file(SIZE ${DIR}/vantiro.wasm wasm_bytes)
file(READ ${DIR}/vantiro.js js)
string(REPLACE "@VTR_WASM_BYTES@" "${wasm_bytes}" js "${js}")
file(WRITE ${DIR}/vantiro.js "${js}")
foreach(f vantiro.html vantiro.js vantiro.wasm)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${DIR}/${f} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "gzip of ${f} failed")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${DIR}/${f} RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
      message(FATAL_ERROR "brotli of ${f} failed")
    endif()
  endif()
endforeach()
