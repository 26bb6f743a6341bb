# Installation and the Debian package: the programs, the default run files
# (share/vantiro/vtr.cfg and vtr.pic, copied into a user's data directory on
# the first start), the desktop entry, the icon and the manual pages.
# `make install PREFIX=... DESTDIR=...` installs; `make deb` packs the same
# files with CPack.
include(GNUInstallDirs)

# One version for the programs, the manual pages and the package.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/core/program_version.h vtr_version_line REGEX "kProgramVersion")
string(REGEX MATCH "\"([0-9][0-9.]*)\"" vtr_version_match "${vtr_version_line}")
set(VTR_VERSION ${CMAKE_MATCH_1})

set(VTR_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/vantiro)
# Two packages: vantiro (the programs and their files) and, with the
# module, python3-vantiro (python.cmake); an install rule without a
# component belongs to the programs.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)
set(VTR_MAINTAINER "VANTIRO developers <vantiro@example.org>")
if(TARGET vtr)
  # Where the window program looks for the default run files when they are
  # not beside it (PREFIX/bin/vtr -> PREFIX/share/vantiro).
  target_compile_definitions(vtr PRIVATE VTR_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/vantiro")
endif()

# --- pictures made by the program itself from key scripts ---
# vtr_render_keys(OUTPUT SCRIPT SCALE [CROP]): runs SCRIPT through vtr-replay
# in a fresh run directory and writes its screen to OUTPUT.
set(VTR_RENDER ${CMAKE_SOURCE_DIR}/packaging/render_keys.cmake)
function(vtr_render_keys output script scale)
  set(crop "")
  if(ARGC GREATER 3)
    set(crop ${ARGV3})
  endif()
  get_filename_component(name ${output} NAME_WE)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:vtr-replay> -DRUN_DIR=${CMAKE_BINARY_DIR}/run
            -DWORK=${CMAKE_BINARY_DIR}/render_work/${name} -DSCRIPT=${script}
            -DOUT_DIR=${CMAKE_BINARY_DIR}/render_work -DPNG=${output} -DSCALE=${scale} -DCROP=${crop}
            -P ${VTR_RENDER}
    DEPENDS vtr-replay ${script} ${VTR_RENDER} ${CMAKE_BINARY_DIR}/run/vtr.pic
    COMMENT "Drawing ${name}.png with vtr-replay"
    VERBATIM)
endfunction()

# The icon: the chart circle, cut from the screen (its 4:3 shape makes the
# 467 x 347 pixels around the chart centre a square) at three sizes.
set(VTR_ICON_SIZES 48 128 256)
set(VTR_ICONS "")
foreach(size ${VTR_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/vantiro-${size}.png)
  vtr_render_keys(${icon} ${CMAKE_SOURCE_DIR}/packaging/icon.keys ${size}x${size} 467x347+2+1)
  list(APPEND VTR_ICONS ${icon})
endforeach()

# Manual pages, written in man macros; the build fills in the version and
# the date of the build (SOURCE_DATE_EPOCH when set, for a reproducible
# package) and compresses them as Debian does (gzip -9n).
string(TIMESTAMP VTR_MAN_DATE "%Y-%m-%d" UTC)
find_program(VTR_GZIP gzip REQUIRED)
set(VTR_MAN_PAGES "")
file(GLOB vtr_man_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/*.1)
foreach(src ${vtr_man_sources})
  get_filename_component(page ${src} NAME)
  configure_file(${src} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${VTR_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND VTR_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()

# Each package's documentation, as Debian wants it in
# /usr/share/doc/PACKAGE: the licence as the copyright file (in the
# machine-readable layout, the text of LICENSE indented) and the changelog
# made from NEWS.md, compressed as the manual pages are.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE vtr_license)
string(REGEX REPLACE "\n+$" "" vtr_license "${vtr_license}")
string(REGEX REPLACE "\n\n" "\n.\n" vtr_license "${vtr_license}")
string(REGEX REPLACE "\n" "\n " vtr_license "${vtr_license}")
set(VTR_COPYRIGHT ${CMAKE_BINARY_DIR}/doc/copyright)
file(CONFIGURE OUTPUT ${VTR_COPYRIGHT} CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vantiro
Upstream-Contact: ${VTR_MAINTAINER}

Files: *
Copyright: 2026 the VANTIRO developers
License: Expat
 ${vtr_license}
")
set(VTR_DOC_FILES "")
foreach(package vantiro python3-vantiro)
  set(changelog ${CMAKE_BINARY_DIR}/doc/${package}/changelog)
  add_custom_command(
    OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -DNEWS=${CMAKE_SOURCE_DIR}/NEWS.md -DPACKAGE=${package}
            -DMAINTAINER=${VTR_MAINTAINER} -DOUT=${changelog} -P ${CMAKE_SOURCE_DIR}/packaging/debian_changelog.cmake
    COMMAND ${VTR_GZIP} -9nf ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/packaging/debian_changelog.cmake
    COMMENT "Writing the changelog of ${package} from NEWS.md"
    VERBATIM)
  list(APPEND VTR_DOC_FILES ${changelog}.gz)
endforeach()

add_custom_target(install_files ALL DEPENDS ${VTR_ICONS} ${VTR_MAN_PAGES} ${VTR_DOC_FILES})

# The pictures of the README, drawn by the key scripts the README walks
# through: `make docs` redraws them into docs/ (the test
# install.docs_pictures fails when they differ from what the program draws
# today).
set(VTR_DOC_SCRIPTS ${CMAKE_SOURCE_DIR}/docs/overview.keys ${CMAKE_SOURCE_DIR}/tests/scripts/matching_design.keys)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:vtr-replay> -DRUN_DIR=${CMAKE_BINARY_DIR}/run
          -DWORK=${CMAKE_BINARY_DIR}/docs_work -DOUT_DIR=${CMAKE_SOURCE_DIR}/docs
          "-DSCRIPTS=${VTR_DOC_SCRIPTS}" -DSCALE=640x480 -P ${VTR_RENDER}
  DEPENDS vtr-replay grid_picture
  COMMENT "Drawing the README pictures into docs/"
  VERBATIM)

# --- install rules ---
# The programs of other files (vtr-eval, vtr-match) are defined after this
# file is read, so the rules are made at the end of the top directory.
function(vtr_install_rules)
  foreach(program vtr vtr-replay vtr-eval vtr-match)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      # Every program has its page in packaging/man.
      install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/run/vtr.cfg ${CMAKE_BINARY_DIR}/run/vtr.pic DESTINATION ${VTR_SHARE_DIR})
  if(TARGET vtr)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantiro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endif()
  foreach(size ${VTR_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/vantiro-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vantiro.png)
  endforeach()
  install(FILES ${VTR_COPYRIGHT} ${CMAKE_BINARY_DIR}/doc/vantiro/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The Debian packages: the same files under /usr, one package a
  # component; their dependencies are the libraries the installed files
  # link (SDL2, libpng, Cairo, ...), found by dpkg-shlibdeps, and what
  # python.cmake adds for the module.
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_PACKAGE_NAME vantiro)
  set(CPACK_PACKAGE_VERSION ${VTR_VERSION})
  set(CPACK_PACKAGE_VENDOR "VANTIRO")
  set(CPACK_PACKAGE_CONTACT ${VTR_MAINTAINER})
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME vantiro)
  set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
      "Smith chart workbench for RF impedance-matching networks\nDesign and tune matching networks of up to eight elements (R+jX, L, C,\nlossy transmission lines and stubs, transformers) on a Smith chart, with\nreadouts of impedance, admittance, Q, reflection, return loss and SWR.\nIncludes the headless driver vtr-replay and the command-line companions.")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vtr_install_rules)
