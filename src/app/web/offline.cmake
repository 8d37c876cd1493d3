# Writes DIR/sw.js from TEMPLATE: the files the service worker caches, and as its version a hash of
# them, so that every build with other files replaces the cached one.
#   cmake -DDIR=build-web -DTEMPLATE=src/app/web/sw.js -P src/app/web/offline.cmake
set(files index.html scrubtopia.js scrubtopia.wasm scrubtopia.data manifest.webmanifest texts.js
  icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
# The music, which the game fetches after its first frame (the service worker is registered then too).
file(GLOB music RELATIVE "${DIR}" "${DIR}/music_*.ogg")
list(SORT music)
list(APPEND files ${music})
file(GLOB manifests RELATIVE "${DIR}" "${DIR}/manifest-*.webmanifest")
list(SORT manifests)
list(APPEND files ${manifests})
file(READ "${TEMPLATE}" template)
string(SHA256 sums "${template}")
set(list "")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DIR}/${f}")
    message(FATAL_ERROR "${DIR}/${f} is missing: the service worker would cache an incomplete game")
  endif()
  file(SHA256 "${DIR}/${f}" sum)
  string(APPEND sums " ${f}=${sum}")
  string(APPEND list "'${f}', ")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 SCRUB_WEB_VERSION)
string(REGEX REPLACE ", $" "" SCRUB_WEB_FILES "${list}")
string(CONFIGURE "${template}" out @ONLY)
file(WRITE "${DIR}/sw.js.part" "${out}")
file(RENAME "${DIR}/sw.js.part" "${DIR}/sw.js")
