# inkworm_add_subfolders(): adds every folder beside the calling CMakeLists.txt that has a
# CMakeLists.txt of its own.
function(inkworm_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d IN LISTS dirs)
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# inkworm_add_sibling_backend(DIR TARGET): the backend folder next to the calling one
# (engine/backends/DIR), built under the caller's build folder unless TARGET exists already.
# The desktop and web backends share the gl and openal folders this way.
function(inkworm_add_sibling_backend dir target)
  if(NOT TARGET ${target})
    add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/../${dir} ${CMAKE_CURRENT_BINARY_DIR}/${dir})
  endif()
endfunction()
