# Checks every #include of ROOT/src, ROOT/tests and ROOT/bench against the
# layer rule of docs/ARCHITECTURE.md. The rule is read off the paths:
#
#   src/<layer>/...     core of that layer: its own layer and lower layers only,
#                       no Qt GUI or widget header
#   src/<layer>/ui/...  windows of that layer: the core up to that layer,
#                       src/ui, and ui/ folders of that layer and lower ones
#   src/ui/...          shared widgets and Qt services: the core and src/ui
#   src/app/...         the shell: anything; nothing else includes app/
#                       (only the window tests)
#   src/cli/...         the command line: the core and cli/ only
#   bench/...           the core and bench/ helpers ("bench/..."); bench/ui/
#                       also the windows
#   fuzz/...            the core and cli/ (the fuzz targets of the readers)
#   tests/...           the core and support/core; tests/cli also cli/; the
#                       tests of windows (tests/app, tests/ui, tests/<layer>/ui)
#                       and support/ui also the windows
#
# A Qt header counts as GUI when it lies in the include folder of QtGui or
# QtWidgets (GUI_INCLUDE_DIRS), so the rule needs no list of header names.
#
# Two rules stand beside the layers. The XML parser (<pugixml.hpp>, and
# common/XmlParser.h, which carries it) is included only by the XML document
# layer's own files (and by bench/PugixmlFloor.h, the parser measured alone
# as the floor of a compile). The operating system's own headers (OS_HEADERS below),
# and the posix/ and windows/ implementations of the platform, are included
# in src/ only by src/platform/, so that another system's code has one place
# to live; tests, benchmarks and fuzz targets may call the system.
#
# cmake -DROOT=dir -DLAYERS="common|platform|..." -DGUI_INCLUDE_DIRS="a|b" -P check_includes.cmake

cmake_policy(SET CMP0054 NEW)
cmake_policy(SET CMP0057 NEW)

# The files of the XML document layer, the only ones that see the parser.
set(XML_LAYER_FILES
  src/common/XmlDocument.cpp src/common/XmlReading.cpp src/common/XmlWriting.cpp
  src/common/XmlParser.h)
# The benchmarks' floor of a compile: the parser alone, measured beside ours.
set(PARSER_FLOOR_FILES bench/PugixmlFloor.h)
# The system's headers: POSIX files, processes, sockets and users, and their
# Windows counterparts.
set(OS_HEADERS "^(unistd|fcntl|poll|netdb|dirent|pwd|grp|termios|dlfcn|spawn|io|windows|winsock2|ws2tcpip|iphlpapi|icmpapi)\\.h$|^(sys|netinet|arpa|net)/")
string(REPLACE "|" ";" LAYERS "${LAYERS}")
string(REPLACE "|" ";" GUI_INCLUDE_DIRS "${GUI_INCLUDE_DIRS}")

# Zones: core:<rank>, ui:<rank>, sharedui, app, cli, bench, testcore, testcli,
# testui, supportcore, supportui, unknown.
function(zone_of_file relative out)
  set(zone unknown)
  if(relative MATCHES "^src/app/")
    set(zone app)
  elseif(relative MATCHES "^src/cli/")
    set(zone cli)
  elseif(relative MATCHES "^src/ui/")
    set(zone sharedui)
  elseif(relative MATCHES "^src/([^/]+)/")
    list(FIND LAYERS "${CMAKE_MATCH_1}" rank)
    if(rank GREATER_EQUAL 0)
      if(relative MATCHES "^src/[^/]+/ui/")
        set(zone ui:${rank})
      else()
        set(zone core:${rank})
      endif()
    endif()
  elseif(relative MATCHES "^tests/support/core/")
    set(zone supportcore)
  elseif(relative MATCHES "^tests/support/(ui|main)/")
    set(zone supportui)
  elseif(relative MATCHES "^tests/(app|ui)/|^tests/[^/]+/ui/")
    set(zone testui)
  elseif(relative MATCHES "^tests/cli/")
    set(zone testcli)
  elseif(relative MATCHES "^tests/")
    set(zone testcore)
  elseif(relative MATCHES "^bench/ui/")
    set(zone benchui)
  elseif(relative MATCHES "^bench/")
    set(zone bench)
  elseif(relative MATCHES "^fuzz/")
    set(zone fuzz)
  endif()
  set(${out} ${zone} PARENT_SCOPE)
endfunction()

# The zone of a quoted include: written from the src root, or from the tests
# root for the test support.
function(zone_of_include path out)
  if(path MATCHES "^support/")
    zone_of_file("tests/${path}" zone)
  elseif(path MATCHES "^bench/")
    zone_of_file("${path}" zone)
  else()
    zone_of_file("src/${path}" zone)
  endif()
  set(${out} ${zone} PARENT_SCOPE)
endfunction()

function(is_gui_header header out)
  set(gui FALSE)
  if(header MATCHES "^Qt(Gui|Widgets)/")
    set(gui TRUE)
  elseif(header MATCHES "^Q")
    foreach(dir ${GUI_INCLUDE_DIRS})
      if(EXISTS "${dir}/${header}")
        set(gui TRUE)
      endif()
    endforeach()
  endif()
  set(${out} ${gui} PARENT_SCOPE)
endfunction()

# Why from may not include to; empty when it may.
function(refusal from to out)
  set(why "")
  string(REGEX MATCH "[0-9]+$" from_rank "${from}")
  string(REGEX MATCH "[0-9]+$" to_rank "${to}")
  set(windows app sharedui testui supportui benchui)
  if(from MATCHES "^ui:")
    list(APPEND windows ${from})
  endif()
  if(to STREQUAL "unknown")
    set(why "a folder outside the layers")
  elseif(to STREQUAL "gui")
    list(FIND windows "${from}" found)
    if(found LESS 0)
      set(why "a Qt GUI or widget header outside the windows")
    endif()
  elseif(to STREQUAL "app")
    if(NOT from MATCHES "^(app|testui|supportui|benchui)$")
      set(why "the shell app/, which nothing below it includes")
    endif()
  elseif(to STREQUAL "cli")
    if(NOT from MATCHES "^(cli|testcli|fuzz)$")
      set(why "the command line cli/")
    endif()
  elseif(to MATCHES "^core:")
    if(from MATCHES "^(core|ui):" AND to_rank GREATER from_rank)
      set(why "a higher layer")
    endif()
  elseif(to MATCHES "^ui:")
    if(from MATCHES "^ui:")
      if(to_rank GREATER from_rank)
        set(why "the windows of a higher layer")
      endif()
    elseif(NOT from MATCHES "^(app|testui|supportui|benchui)$")
      set(why "a ui/ folder outside the windows")
    endif()
  elseif(to STREQUAL "sharedui")
    list(FIND windows "${from}" found)
    if(found LESS 0)
      set(why "a ui/ folder outside the windows")
    endif()
  elseif(to STREQUAL "supportcore")
    if(NOT from MATCHES "^(testcore|testcli|testui|supportcore|supportui)$")
      set(why "test support outside the tests")
    endif()
  elseif(to STREQUAL "supportui")
    if(NOT from MATCHES "^(testui|supportui)$")
      set(why "window test support outside the window tests")
    endif()
  elseif(to MATCHES "^bench")
    if(NOT from MATCHES "^bench")
      set(why "the benchmarks' own helpers outside the benchmarks")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/src/*.h.in
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
  ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
  ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
list(FILTER files EXCLUDE REGEX "^tests/data/")

set(bad "")
foreach(file ${files})
  zone_of_file(${file} from)
  if(from STREQUAL "unknown")
    list(APPEND bad "${file}: lies in a folder outside the layers")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      zone_of_include("${CMAKE_MATCH_1}" to)
      set(what "${CMAKE_MATCH_1}")
      if(what STREQUAL "common/XmlParser.h" AND NOT file IN_LIST XML_LAYER_FILES)
        list(APPEND bad "${file} includes ${what}: only the XML document layer uses the parser")
        continue()
      endif()
      if(what MATCHES "^platform/(posix|windows)/" AND file MATCHES "^src/"
         AND NOT file MATCHES "^src/platform/")
        list(APPEND bad "${file} includes ${what}: an operating system's header outside src/platform/")
        continue()
      endif()
      # A plain file name is the header beside the file, in its own zone.
      get_filename_component(folder "${ROOT}/${file}" DIRECTORY)
      if(NOT what MATCHES "/" AND EXISTS "${folder}/${what}")
        set(to ${from})
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(what "${CMAKE_MATCH_1}")
      # The XML parser stays behind the document layer.
      if(what MATCHES "^pugi" AND NOT file IN_LIST XML_LAYER_FILES
         AND NOT file IN_LIST PARSER_FLOOR_FILES)
        list(APPEND bad "${file} includes ${what}: only the XML document layer uses the parser")
        continue()
      endif()
      # The system is called through src/platform/ only.
      string(TOLOWER "${what}" lower)
      if(lower MATCHES "${OS_HEADERS}" AND file MATCHES "^src/"
         AND NOT file MATCHES "^src/platform/")
        list(APPEND bad "${file} includes ${what}: an operating system's header outside src/platform/")
        continue()
      endif()
      is_gui_header("${what}" gui)
      if(NOT gui)
        continue()
      endif()
      set(to gui)
    endif()
    refusal(${from} ${to} why)
    if(why)
      list(APPEND bad "${file} includes ${what}: ${why}")
    endif()
  endforeach()
endforeach()

if(bad)
  # One line each, unwrapped, so that the reason can be matched.
  foreach(line ${bad})
    message("${line}")
  endforeach()
  list(LENGTH bad count)
  message(FATAL_ERROR "${count} includes against the layer rule")
endif()
list(LENGTH files count)
message(STATUS "${count} files follow the layer rule")
