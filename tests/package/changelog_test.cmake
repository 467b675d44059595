# The releases read from a changelog in Debian's format: the package version is
# the newest entry's, each upstream version is one AppStream release dated and
# described by its first entry (a later packaging of it changes neither), an
# item's indented lines join it, and the XML's special characters and the
# list separator ";" come through as text.
# cmake -DSOURCE_DIR=... -P changelog_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/data/read_changelog.cmake)
set(cases ${SOURCE_DIR}/tests/data/changelog)
read_changelog(${cases}/changelog)
if(NOT LINKFORGER_PACKAGE_VERSION STREQUAL "1.002-2")
  message(FATAL_ERROR "package version: ${LINKFORGER_PACKAGE_VERSION}, expected 1.002-2")
endif()
file(READ ${cases}/releases.xml expected)
string(REGEX REPLACE "\n$" "" expected "${expected}")
if(NOT LINKFORGER_RELEASES STREQUAL expected)
  message(FATAL_ERROR "releases:\n${LINKFORGER_RELEASES}\nexpected:\n${expected}")
endif()
