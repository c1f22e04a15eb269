# make_dist.cmake: copies the page, bundle and icons into dist/, writes the service worker
# with a cache name taken from the bundle's contents, so each new build replaces the old cache,
# and leaves beside each file its gzip twin (name.gz) for servers that send files
# precompressed: zopfli when the machine has it (a few percent under gzip -9, too slow to do
# on each request), gzip -9 otherwise; a twin no smaller than its file (the PNGs) is dropped.
# Run as: cmake -DDIST= -DSHELL_DIR= -DBUNDLE_DIR= -DICON_DIR= [-DZOPFLI=] -DGZIP= -P make_dist.cmake
file(MAKE_DIRECTORY ${DIST})
set(files index.html manifest.webmanifest inkworm.js inkworm.wasm icon-192.png icon-512.png)
file(COPY ${SHELL_DIR}/index.html ${SHELL_DIR}/manifest.webmanifest DESTINATION ${DIST})
file(COPY ${BUNDLE_DIR}/inkworm.js ${BUNDLE_DIR}/inkworm.wasm DESTINATION ${DIST})
file(COPY ${ICON_DIR}/icon-192.png ${ICON_DIR}/icon-512.png DESTINATION ${DIST})

set(digest_input "")
foreach(f IN LISTS files)
  file(SHA256 ${DIST}/${f} h)
  string(APPEND digest_input "${f}:${h}\n")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING ${version} 0 16 INKWORM_CACHE_VERSION)

set(INKWORM_CACHE_FILES "'./'")
foreach(f IN LISTS files)
  string(APPEND INKWORM_CACHE_FILES ", './${f}'")
endforeach()
configure_file(${SHELL_DIR}/sw.js ${DIST}/sw.js @ONLY)

foreach(f IN LISTS files ITEMS sw.js)
  set(twin ${DIST}/${f}.gz)
  if(ZOPFLI)
    execute_process(COMMAND ${ZOPFLI} -c ${DIST}/${f} OUTPUT_FILE ${twin} RESULT_VARIABLE failed)
  else()
    execute_process(COMMAND ${GZIP} -9 -n -c ${DIST}/${f} OUTPUT_FILE ${twin} RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "could not compress ${f}")
  endif()
  file(SIZE ${DIST}/${f} raw_size)
  file(SIZE ${twin} twin_size)
  if(twin_size GREATER_EQUAL raw_size)
    file(REMOVE ${twin})
  endif()
endforeach()
