# After the page links: the web app manifest and its icons, the service worker with a version key
# made from the files it keeps, and .gz and .br copies of each file for servers that send them.
#   cmake -DOUT=build-web -DICONS=assets/icons -DSW=src/engine/platform/web/sw.js -DBROTLI=... -DZOPFLI=...
#         -P web_finish.cmake
foreach(size 192 512)
  configure_file("${ICONS}/corvane-${size}.png" "${OUT}/icon-${size}.png" COPYONLY)
endforeach()
file(WRITE "${OUT}/corvane.webmanifest" [=[{
  "id": "./corvane.html",
  "name": "Corvane",
  "short_name": "Corvane",
  "description": "A 3D jet-fighter combat game",
  "start_url": "./corvane.html",
  "scope": "./",
  "display": "fullscreen",
  "orientation": "landscape",
  "background_color": "#0b1320",
  "theme_color": "#0b1320",
  "categories": ["games"],
  "icons": [
    {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
    {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
    {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"}
  ]
}
]=])

set(files corvane.html corvane.js corvane.wasm corvane.data corvane.webmanifest icon-192.png icon-512.png)
set(digests "")
set(listed "")
foreach(f ${files})
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND digests "${f} ${h}\n")
  string(APPEND listed "\"${f}\", ")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 VERSION)
string(REGEX REPLACE ", $" "" FILES "${listed}")
configure_file("${SW}" "${OUT}/sw.js" @ONLY)

# Precompressed copies, made again only when their file changed (the wasm takes seconds at -q 11).
foreach(f ${files} sw.js)
  if(f MATCHES "\\.png$")
    continue()  # already compressed
  endif()
  set(src "${OUT}/${f}")
  if(NOT EXISTS "${src}.gz" OR "${src}" IS_NEWER_THAN "${src}.gz")
    # zopfli writes the same gzip format as gzip -9, about 5 % smaller, in a few seconds more.
    if(ZOPFLI)
      execute_process(COMMAND "${ZOPFLI}" --i5 -c "${src}" OUTPUT_FILE "${src}.gz" RESULT_VARIABLE rc)
    else()
      execute_process(COMMAND gzip -9 -n -c "${src}" OUTPUT_FILE "${src}.gz" RESULT_VARIABLE rc)
    endif()
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gzip ${f} failed")
    endif()
  endif()
  if(BROTLI AND (NOT EXISTS "${src}.br" OR "${src}" IS_NEWER_THAN "${src}.br"))
    execute_process(COMMAND "${BROTLI}" -f -n -q 11 -o "${src}.br" "${src}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "brotli ${f} failed")
    endif()
  endif()
endforeach()
