# make_dist.cmake: copies the page, bundle and icons into dist/ and writes the service worker
# with a cache name taken from the bundle's contents, so each new build replaces the old cache.
# Run as: cmake -DDIST= -DSHELL_DIR= -DBUNDLE_DIR= -DICON_DIR= -P make_dist.cmake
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
