# Writes the manual page of a program from its own --help and --version with
# help2man, compressed as Debian installs manual pages, so that the page never
# drifts from the help. A program whose help lists "commands:" gets a section
# with each command's own help (PROGRAM COMMAND --help). -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DSEE_ALSO=...
# -DOUT=page.1.gz [-DSOURCE_DATE=seconds since 1970, the page's date]
get_filename_component(page "${OUT}" NAME_WLE)
get_filename_component(folder "${OUT}" DIRECTORY)
get_filename_component(program_name "${PROGRAM}" NAME)
# Only the first line of --version (software code and version) goes in: the
# working folder it names is the builder's, not the reader's.
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --version failed: ${failed}")
endif()
string(REGEX REPLACE "\n.*" "" version "${version}")
# The page is named after the program, not after the software code that
# --version starts with.
set(include_file ${folder}/${page}.h2m)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${failed}")
endif()
set(command_section "")
if(help MATCHES "\ncommands:\n(.*)\n\n")
  string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" commands "\n${CMAKE_MATCH_1}")
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE command_help
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${PROGRAM} ${command} --help failed: ${failed}")
    endif()
    # Kept as printed: backslashes and dashes escaped, no line read as a request.
    string(REPLACE "\\" "\\e" command_help "${command_help}")
    string(REPLACE "-" "\\-" command_help "${command_help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" command_help "${command_help}")
    string(APPEND command_section ".SS ${command}\n.nf\n${command_help}.fi\n")
  endforeach()
  set(command_section "[COMMANDS]\n${command_section}")
endif()
file(WRITE ${include_file}
     "[NAME]\n${program_name} \\- ${NAME}\n${command_section}[SEE ALSO]\n${SEE_ALSO}\n")
if(NOT SOURCE_DATE STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE}")
endif()
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 --include=${include_file} --version-string=${version}
          --output=${folder}/${page} ${PROGRAM}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man ${PROGRAM} failed: ${failed}")
endif()
file(REMOVE ${include_file})
execute_process(COMMAND gzip -9nf ${folder}/${page} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${folder}/${page} failed")
endif()
