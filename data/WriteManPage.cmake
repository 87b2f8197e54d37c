# Writes the man page of the configurator from its source, with the OPTIONS as
# 'veltrano --help' lists them: the help and the page have one source.
# Usage: cmake -DPROGRAM=veltrano -DSOURCE=veltrano.1.in -DOUTPUT=veltrano.1
#   -DPROJECT_VERSION=... -DVELTRANO_RELEASE_DATE=... -P WriteManPage.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()
if(NOT help MATCHES "\nOptions:\n(([^\n]+\n)+)")
  message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()
string(REGEX REPLACE "\n$" "" block "${CMAKE_MATCH_1}")
string(REPLACE "\n" ";" lines "${block}")

# Each option line: its names (and the name of its value, in capitals), two spaces or more,
# its description.
set(VELTRANO_OPTIONS "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ +(-[^ ]+(, -[^ ]+)*)( [A-Z]+)?  +([^ ].*)$")
    message(FATAL_ERROR "not an option line of ${PROGRAM} --help: '${line}'")
  endif()
  set(names "${CMAKE_MATCH_1}")
  set(value "${CMAKE_MATCH_3}")
  set(description "${CMAKE_MATCH_4}")
  string(REPLACE "\\" "\\e" description "${description}")
  string(REPLACE "-" "\\-" names "${names}")
  string(REPLACE "-" "\\-" description "${description}")
  string(REGEX REPLACE "([^ ,]+)" "\\\\fB\\1\\\\fR" tag "${names}")
  if(value)
    string(STRIP "${value}" value)
    string(APPEND tag " \\fI${value}\\fR")
  endif()
  string(APPEND VELTRANO_OPTIONS ".TP\n${tag}\n${description}\n")
endforeach()
string(STRIP "${VELTRANO_OPTIONS}" VELTRANO_OPTIONS)
configure_file(${SOURCE} ${OUTPUT} @ONLY)
