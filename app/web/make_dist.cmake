# make_dist.cmake: copies the page, bundle and icons into dist/, writes the service worker
# with a cache name taken from the bundle's contents, so each new build replaces the old cache,
# and leaves beside each file its twins for servers that send files precompressed: name.gz
# (zopfli, a few percent under gzip -9) and name.br (brotli -q 11, a seventh under zopfli), both
# too slow to do on each request; a twin no smaller than its file (the PNGs) is dropped.
# Run as: cmake -DDIST= -DSHELL_DIR= -DBUNDLE_DIR= -DICON_DIR= -DZOPFLI= -DBROTLI= -P make_dist.cmake
file(MAKE_DIRECTORY ${DIST})
set(files index.html manifest.webmanifest inkworm.js inkworm.wasm icon-192.png icon-512.png)
# What the service worker keeps for playing offline: the page once (a visit to ./ is answered
# with index.html) and not the large icon, which only installing the page asks for.
set(cached index.html manifest.webmanifest inkworm.js inkworm.wasm icon-192.png)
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

list(TRANSFORM cached PREPEND "'./" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "'")
list(JOIN quoted ", " INKWORM_CACHE_FILES)
configure_file(${SHELL_DIR}/sw.js ${DIST}/sw.js @ONLY)

foreach(f IN LISTS files ITEMS sw.js)
  file(SIZE ${DIST}/${f} raw_size)
  foreach(packer IN ITEMS "gz;${ZOPFLI};-c" "br;${BROTLI};-q;11;-c")
    list(POP_FRONT packer ext)
    set(twin ${DIST}/${f}.${ext})
    execute_process(COMMAND ${packer} ${DIST}/${f} OUTPUT_FILE ${twin} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not compress ${f} (${packer})")
    endif()
    file(SIZE ${twin} twin_size)
    if(twin_size GREATER_EQUAL raw_size)
      file(REMOVE ${twin})
    endif()
  endforeach()
endforeach()
