# Writes the Debian changelog of a package from NEWS.md (cmake -P):
#   -DNEWS=NEWS.md -DPACKAGE=name -DMAINTAINER="Name <address>" -DOUT=changelog
# Each "## VERSION (YYYY-MM-DD)" heading of NEWS.md becomes one entry, its
# "- " items the entry's items (an item's indented following lines stay its
# following lines), in the layout dpkg-parsechangelog reads:
#   PACKAGE (VERSION) unstable; urgency=medium
#
#     * item
#       its next line
#
#    -- MAINTAINER  Www, DD Mmm YYYY 00:00:00 +0000
file(STRINGS ${NEWS} lines)
set(out "")
set(entry_open FALSE)
set(trailer "")
set(days Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

# The weekday of a date by Zeller's congruence (0 = Sunday).
function(weekday year month day result)
  if(month LESS 3)
    math(EXPR month "${month} + 12")
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR k "${year} % 100")
  math(EXPR j "${year} / 100")
  math(EXPR h "(${day} + (13 * (${month} + 1)) / 5 + ${k} + ${k} / 4 + ${j} / 4 + 5 * ${j}) % 7")
  math(EXPR w "(${h} + 6) % 7")  # Zeller counts from Saturday
  set(${result} ${w} PARENT_SCOPE)
endfunction()

foreach(line IN LISTS lines)
  if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)")
    if(entry_open)
      string(APPEND out "\n${trailer}\n\n")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(y ${CMAKE_MATCH_2})
    math(EXPR m "${CMAKE_MATCH_3}")
    math(EXPR d "${CMAKE_MATCH_4}")
    weekday(${y} ${m} ${d} w)
    list(GET days ${w} wname)
    math(EXPR mi "${m} - 1")
    list(GET months ${mi} mname)
    set(trailer " -- ${MAINTAINER}  ${wname}, ${CMAKE_MATCH_4} ${mname} ${y} 00:00:00 +0000")
    string(APPEND out "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(entry_open TRUE)
  elseif(entry_open AND line MATCHES "^- (.*)")
    string(APPEND out "  * ${CMAKE_MATCH_1}\n")
  elseif(entry_open AND line MATCHES "^  +(.*)")
    string(APPEND out "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT entry_open)
  message(FATAL_ERROR "${NEWS} has no \"## VERSION (YYYY-MM-DD)\" heading")
endif()
string(APPEND out "\n${trailer}\n")
file(WRITE ${OUT} "${out}")
