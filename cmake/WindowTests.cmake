# inkworm_window_test(NAME TARGET TIMEOUT SKIPPED MISSING [NEEDS var...] [ENVIRONMENT e...]):
# the test NAME runs TARGET under one virtual X display for the whole binary (parallel
# xvfb-run -a calls race for displays, and a test that lands on another's display gets its
# clicks and keys). Without xvfb-run, or with a program variable in NEEDS
# not found, the test reports "MISSING not found: SKIPPED skipped" and counts as skipped.
function(inkworm_window_test name target)
  cmake_parse_arguments(PARSE_ARGV 2 A "" "TIMEOUT;SKIPPED;MISSING" "NEEDS;ENVIRONMENT")
  find_program(XVFB_RUN xvfb-run)
  set(found TRUE)
  foreach(v IN ITEMS XVFB_RUN ${A_NEEDS})
    if(NOT ${v})
      set(found FALSE)
    endif()
  endforeach()
  if(found)
    # Each window test searches for a free display from a number of its own, so tests that
    # ctest runs side by side never start on, or type into, one another's display.
    get_property(next GLOBAL PROPERTY INKWORM_NEXT_DISPLAY)
    if(NOT next)
      set(next 120)
    endif()
    math(EXPR after "${next} + 10")
    set_property(GLOBAL PROPERTY INKWORM_NEXT_DISPLAY ${after})
    add_test(NAME ${name}
      COMMAND ${XVFB_RUN} -a -n ${next} -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${A_ENVIRONMENT}")
  else()
    message(STATUS "${A_MISSING} not found: the ${A_SKIPPED} are skipped")
    add_test(NAME ${name} COMMAND sh -c "echo '${A_MISSING} not found: ${A_SKIPPED} skipped'; exit 77")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
