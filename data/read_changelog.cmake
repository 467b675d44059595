# Reads data/changelog (Debian's format, newest entry first), the one place a
# release is written down: the package's version and changelog and
# the AppStream releases come from it.
#
# read_changelog(FILE)
#   LINKFORGER_PACKAGE_VERSION  the newest entry's version ("1.000", "1.001-2")
#   LINKFORGER_RELEASES         AppStream <release> elements, one per upstream
#                               version, with the date and the entry's items

# Appends TEXT as an XML list item to the variable named OUT_VAR.
function(_changelog_append_item out_var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out_var} "${${out_var}}          <li>${text}</li>\n" PARENT_SCOPE)
endfunction()

function(read_changelog file)
  file(READ "${file}" text)
  # Lists below are split on ";": park the text's own until the XML is done.
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REGEX MATCHALL "[a-z0-9][a-z0-9.+-]* \\([^)]+\\)[^\n]*\n(\n|  [^\n]*\n)* -- [^\n]*"
         entries "${text}")
  if(NOT entries)
    message(FATAL_ERROR "${file} holds no entry in Debian's changelog format")
  endif()
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(releases "")
  set(seen "")
  list(GET entries 0 newest)
  string(REGEX MATCH "^[^ ]+ \\(([^)]+)\\)" _ "${newest}")
  set(newest "${CMAKE_MATCH_1}")
  # Oldest first: a release is the first entry of its upstream version (a
  # later packaging of it changes neither its date nor its notes).
  list(REVERSE entries)
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^[^ ]+ \\(([^)]+)\\)" _ "${entry}")
    set(version "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${version}")
    if(upstream IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${upstream}")
    if(NOT entry MATCHES "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      message(FATAL_ERROR "${file}: the entry ${version} has no date line as Debian writes it")
    endif()
    set(day "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_3}")
    list(FIND months "${CMAKE_MATCH_2}" month)
    if(month LESS 0)
      message(FATAL_ERROR "${file}: the entry ${version} names no month: ${CMAKE_MATCH_2}")
    endif()
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 10)
      set(month "0${month}")
    endif()
    if(day MATCHES "^[1-9]$")
      set(day "0${day}")
    endif()
    # The items: "  * text" and the lines of it indented below.
    string(REPLACE "\n" ";" lines "${entry}")
    set(items "")
    set(item "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^  \\* (.*)")
        if(NOT item STREQUAL "")
          _changelog_append_item(items "${item}")
        endif()
        set(item "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^    +(.*)" AND NOT item STREQUAL "")
        string(APPEND item " ${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(NOT item STREQUAL "")
      _changelog_append_item(items "${item}")
    endif()
    string(CONCAT releases
        "    <release version=\"${upstream}\" date=\"${year}-${month}-${day}\">\n"
        "      <description>\n        <ul>\n${items}        </ul>\n      </description>\n"
        "    </release>\n${releases}")
  endforeach()
  string(REPLACE "@SEMICOLON@" ";" releases "${releases}")
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  set(LINKFORGER_PACKAGE_VERSION "${newest}" PARENT_SCOPE)
  set(LINKFORGER_RELEASES "${releases}" PARENT_SCOPE)
endfunction()
