# Warning flags shared by every target of the project.
add_library(inkworm_warnings INTERFACE)
target_compile_options(inkworm_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(INKWORM_WERROR)
  target_compile_options(inkworm_warnings INTERFACE -Werror)
endif()
# GCC 12 reports -Wrestrict falsely inside std::string's operator+ once inlined at -O2 and up
# (GCC bug 105329): "\"" + std::string(s) would fail an optimised build under -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(inkworm_warnings INTERFACE -Wno-restrict)
endif()
