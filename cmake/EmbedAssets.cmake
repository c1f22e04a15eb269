# EmbedAssets.cmake: compiles asset files into the program as built-in resources.
# inkworm_embed_assets(TARGET DIR dir): an object library with one generated source per file
# below `dir`; each source registers its bytes with engine::Resources under the file's path
# relative to `dir` without its last extension ("localization/en.json" -> "localization/en").
# Object files are linked whole, so the self-registration is never dropped by the linker.
set(INKWORM_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedOne.cmake)

function(inkworm_embed_assets target)
  cmake_parse_arguments(A "" "DIR" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${A_DIR}/*)
  set(generated)
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel ${A_DIR} ${f})
    string(REGEX REPLACE "\\.[^./]*$" "" name "${rel}")
    string(MAKE_C_IDENTIFIER "${rel}" ident)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ident}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${f} -DOUTPUT=${out} -DNAME=${name} -DIDENT=${ident}
              -P ${INKWORM_EMBED_SCRIPT}
      DEPENDS ${f} ${INKWORM_EMBED_SCRIPT}
      COMMENT "Embedding ${rel}" VERBATIM)
    list(APPEND generated ${out})
  endforeach()
  if(NOT generated)
    add_library(${target} INTERFACE)
    return()
  endif()
  add_library(${target} OBJECT ${generated})
  target_link_libraries(${target} PUBLIC inkworm_engine)
endfunction()
