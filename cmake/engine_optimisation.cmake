# The engine (rf/) and the drawing evaluation (network/) at -O3 with link-time optimisation: its element
# computations and conversions, spread over several files, inline into the
# loops that call them, which makes a drawing-free sweep (vtr-eval, the
# yield) well over a third faster. Every program links this one library, so
# the workbench, vtr-eval and the tests all run the same code; neither
# option changes a result (no fast-math, and without FMA instructions in
# the target nothing is contracted), which the bit-for-bit tests confirm.
# Debug builds (and the fuzz build) keep the plain compilation.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT VTR_FUZZ)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT vtr_ipo_ok OUTPUT vtr_ipo_output LANGUAGES CXX)
  if(vtr_ipo_ok)
    set_property(TARGET vtr_rf vtr_network PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
  target_compile_options(vtr_rf PRIVATE -O3)
  target_compile_options(vtr_network PRIVATE -O3)
endif()

# The block evaluation (rf/chain_block.cpp) keeps each failed step's old
# value by a select. GCC vectorises those selects only when it may assume
# that no floating-point operation traps; the program never enables traps,
# and the option changes no result, only the status flags nobody reads. Its
# AVX2 and AVX-512 versions must not fuse a product and a sum into one
# rounding, as the scalar evaluation compiled for the baseline never does:
# -ffp-contract=off. The bit-for-bit tests against the scalar evaluation
# confirm both.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/rf/chain_block.cpp
                            PROPERTIES COMPILE_OPTIONS "-fno-trapping-math;-ffp-contract=off")

# The fast evaluation (rf/chain_block_fast.cpp): the same kernels with
# libmvec's vector sin and cos, fused multiply-add and division by a
# reciprocal allowed; its results are not the scalar evaluation's bits (the
# tests hold them within 1e-12). Only this file: every other keeps exact
# arithmetic. It is compiled once, outside the link-time optimisation, so
# that every program and the Python module run the same machine code (its
# entry points are calls through a table of instruction sets, which no
# caller inlines; a link-time compilation per program vectorised its loops
# in one and not in another).
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/rf/chain_block_fast.cpp
                            PROPERTIES COMPILE_OPTIONS
                            "-fno-trapping-math;-ffp-contract=fast;-fno-math-errno;-freciprocal-math;-fno-signed-zeros;-fno-lto")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_link_libraries(vtr_rf PRIVATE mvec)
endif()
