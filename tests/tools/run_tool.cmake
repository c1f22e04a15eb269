# Runs TOOL with ARGS; fails unless it exits with RC, and (when EXPECT names a file) unless its
# output is exactly that file's bytes; a usage error must also say so on stderr. ARGS are
# separated by | so they pass through -D unharmed.
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(RC STREQUAL "2" AND NOT err MATCHES "^usage: ")
  message(FATAL_ERROR "no usage line on stderr: ${err}")
endif()
if(EXPECT)
  file(READ ${EXPECT} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECT}\ngot:\n${out}\nexpected:\n${expected}")
  endif()
endif()
