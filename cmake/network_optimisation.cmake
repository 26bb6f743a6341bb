# The evaluation (network/) at -O3 with link-time optimisation: its element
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
    set_property(TARGET vtr_network PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
  target_compile_options(vtr_network PRIVATE -O3)
endif()
