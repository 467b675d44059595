# Writes a manual page from its template in data/man, compressed as Debian
# installs manual pages. The template's written sections (DESCRIPTION, EXIT
# STATUS, EXAMPLES...) stand around what the declarations give: for a program
# that prints them (-DPROGRAM, with its hidden --man-page), the SYNOPSIS and
# one subsection per command, so that the page never drifts from the parser.
# ENVIRONMENT and FILES are shared by both pages.
# -DTEMPLATE=page.1.in -DOUT=page.1.gz -DVERSION=1.000 -DSOFTWARE_CODE=...
# [-DPROGRAM=program] [-DSOURCE_DATE=seconds since 1970, the page's date]
get_filename_component(page "${OUT}" NAME_WLE)
get_filename_component(folder "${OUT}" DIRECTORY)
get_filename_component(sources "${TEMPLATE}" DIRECTORY)

set(SYNOPSIS "")
set(COMMANDS "")
if(DEFINED PROGRAM)
  execute_process(COMMAND ${PROGRAM} --man-page OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${PROGRAM} --man-page failed: ${failed}")
  endif()
  string(FIND "${sections}" ".SH COMMANDS\n" split)
  if(split EQUAL -1 OR NOT sections MATCHES "^\\.SH SYNOPSIS\n")
    message(FATAL_ERROR "${PROGRAM} --man-page gave no SYNOPSIS and COMMANDS sections")
  endif()
  string(SUBSTRING "${sections}" 0 ${split} SYNOPSIS)
  string(SUBSTRING "${sections}" ${split} -1 COMMANDS)
  string(STRIP "${SYNOPSIS}" SYNOPSIS)
  string(STRIP "${COMMANDS}" COMMANDS)
endif()
file(READ ${sources}/environment.man ENVIRONMENT)
file(READ ${sources}/files.man FILES)
string(STRIP "${ENVIRONMENT}" ENVIRONMENT)
string(STRIP "${FILES}" FILES)

# The date: the builder's SOURCE_DATE_EPOCH (string(TIMESTAMP) reads it), so
# that building the same source again gives the same bytes.
if(NOT SOURCE_DATE STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE}")
endif()
string(TIMESTAMP DATE "%Y-%m-%d" UTC)

file(MAKE_DIRECTORY ${folder})
configure_file(${TEMPLATE} ${folder}/${page} @ONLY)
execute_process(COMMAND gzip -9nf ${folder}/${page} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${folder}/${page} failed")
endif()
