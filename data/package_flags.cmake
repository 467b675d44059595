# The flags of a build that may become the Debian package, included before the
# sources. Hardening as a Debian package is built (dpkg-buildflags with
# hardening=+all: fortified functions, stack protector, format checks, relro
# and immediate binding; the compiler makes PIE by default), and no build
# folder in the binaries, so that the same commit built in two folders gives
# the same bytes. Only optimized builds get the hardening (fortified functions
# need optimization); the build type keeps choosing the optimization level and
# the debug information, and the sanitizer and fuzz builds keep their own flags.
option(LINKFORGER_PACKAGE_FLAGS "Build with dpkg-buildflags' hardening and folder-independent paths" ON)

# The time a build of this source stands for: the builder's SOURCE_DATE_EPOCH,
# else the time of the commit configured; the package's files and the manual
# pages carry it (without either, the day of the build).
set(LINKFORGER_SOURCE_DATE "$ENV{SOURCE_DATE_EPOCH}")
if(LINKFORGER_SOURCE_DATE STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE LINKFORGER_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_failed ERROR_QUIET)
    if(git_failed)
      set(LINKFORGER_SOURCE_DATE "")
    endif()
  endif()
endif()

if(NOT LINKFORGER_PACKAGE_FLAGS OR MSVC OR NOT LINKFORGER_WINDOWS)
  return()
endif()

# Paths in the binaries (__FILE__ of a failed check, Qt's generated sources)
# relative to the source and build folders; the build folder's map comes
# last, so it wins when the build folder lies inside the source.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: the build is not hardened as a Debian package (tools/install-deps.sh installs dpkg-dev)")
  return()
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${failed}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # The build type's level and debug information, and the folder maps above.
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*|f(file|debug|macro)-prefix-map=.*)$")
  if(kind STREQUAL "LDFLAGS")
    add_link_options(${flags})
  else()
    add_compile_options(${flags})
  endif()
  list(APPEND LINKFORGER_PACKAGE_FLAG_LIST ${flags})
endforeach()
message(STATUS "Package build flags (dpkg-buildflags): ${LINKFORGER_PACKAGE_FLAG_LIST}")
