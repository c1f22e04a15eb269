# EmscriptenToolchain.cmake: the web build's toolchain: Debian's Emscripten, C++ exceptions on
# in every compile and link, and the header-only libraries handed over through a build-tree
# folder of links (the host's /usr/include must never reach the WebAssembly compiler).
set(INKWORM_EMSCRIPTEN_PLATFORM /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${INKWORM_EMSCRIPTEN_PLATFORM})
  message(FATAL_ERROR "Emscripten not found at ${INKWORM_EMSCRIPTEN_PLATFORM}: run scripts/deps")
endif()
include(${INKWORM_EMSCRIPTEN_PLATFORM})

# The engine catches what hooks throw; without exceptions in every compile a throw aborts the
# page. WebAssembly's own exceptions (every browser since 2022) rather than the JavaScript
# emulation, which wraps each call that may throw in a trip through JavaScript: a smaller and
# faster page. The whole program is optimised at link time (-flto, Emscripten's own libraries
# included), and the size build is -Oz throughout.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions -flto")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -flto")
# Set as the cache's own values (also over an older build tree's): CMake's compiler files
# would append their -Os to an _INIT value, and the last -O wins. Emscripten's -Os/-Oz also
# mean INLINING_LIMIT=1, which compiles with -fno-inline-functions and leaves hundreds of calls
# to one-line functions (a container's size(), std::min) in the page: inlining them is both
# smaller and faster. The setting must come after the -Oz that sets it.
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -sINLINING_LIMIT=0 -DNDEBUG" CACHE STRING
    "Flags of the web build's size build" FORCE)
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -sINLINING_LIMIT=0 -DNDEBUG" CACHE STRING
    "Flags of the web build's size build" FORCE)
# LLVM 14's libc++ has coroutines only under std::experimental; the compat header copes.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-deprecated-experimental-coroutine")
# libc++'s leaner std::function: one small table per callable instead of a class with seven
# virtual functions and a type name each (the game holds some 250 lambdas in std::function).
# Emscripten leaves it off only because it refuses std::function of an incomplete return type,
# which fails at compile time, not at run time. Every C++ file of the page is compiled with
# it and no prebuilt library passes a std::function across, so the layout agrees everywhere.
string(APPEND CMAKE_CXX_FLAGS_INIT " -D_LIBCPP_ABI_OPTIMIZED_FUNCTION")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -flto")

set(INKWORM_THIRD_PARTY ${CMAKE_BINARY_DIR}/third_party)
string(APPEND CMAKE_C_FLAGS_INIT " -isystem ${INKWORM_THIRD_PARTY}/include")
string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${INKWORM_THIRD_PARTY}/include")

if(NOT CMAKE_IN_TRY_COMPILE)
  file(MAKE_DIRECTORY ${INKWORM_THIRD_PARTY}/include ${INKWORM_THIRD_PARTY}/cmake)
  foreach(lib glm nlohmann cereal stb)
    if(NOT EXISTS /usr/include/${lib})
      message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/deps")
    endif()
    if(NOT EXISTS ${INKWORM_THIRD_PARTY}/include/${lib})
      file(CREATE_LINK /usr/include/${lib} ${INKWORM_THIRD_PARTY}/include/${lib} SYMBOLIC)
    endif()
  endforeach()
  # Package files for find_package: the headers already sit on the include path above.
  file(WRITE ${INKWORM_THIRD_PARTY}/cmake/glmConfig.cmake
    "if(NOT TARGET glm::glm)\n  add_library(glm::glm INTERFACE IMPORTED)\nendif()\n")
  file(WRITE ${INKWORM_THIRD_PARTY}/cmake/nlohmann_jsonConfig.cmake
    "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
    "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\nendif()\n")
  file(WRITE ${INKWORM_THIRD_PARTY}/cmake/nlohmann_jsonConfigVersion.cmake
    "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
    "if(PACKAGE_FIND_VERSION_MAJOR AND NOT PACKAGE_FIND_VERSION_MAJOR EQUAL 3)\n"
    "  set(PACKAGE_VERSION_COMPATIBLE FALSE)\nendif()\n")
  set(glm_DIR ${INKWORM_THIRD_PARTY}/cmake CACHE PATH "glm through the web build's link folder")
  set(nlohmann_json_DIR ${INKWORM_THIRD_PARTY}/cmake CACHE PATH
      "nlohmann/json through the web build's link folder")
  set(INKWORM_STB_INCLUDE_DIR ${INKWORM_THIRD_PARTY}/include/stb CACHE PATH
      "stb through the web build's link folder")
endif()

# Emscripten's link step runs node scripts that need Debian's node modules, also when ninja
# is run by hand outside scripts/build.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The game's folder libraries call each other; wasm-ld takes the same group flags as GNU ld.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
