# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): position-independent executables, a stack protector,
# checked copies of the C library's string and memory functions, and a
# read-only relocation table resolved at start (relro, now).
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
# The checked functions need the optimiser (a debug build goes without,
# since GCC warns there and -Werror stops), and they would hide the C
# library's calls from the sanitizers' own checks.
if(NOT VTR_SANITIZE)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
