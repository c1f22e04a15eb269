# Warning flags shared by every target of the project.
add_library(inkworm_warnings INTERFACE)
target_compile_options(inkworm_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(INKWORM_WERROR)
  target_compile_options(inkworm_warnings INTERFACE -Werror)
endif()
