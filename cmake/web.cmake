# The browser build (emscripten): the libraries come from CORVANE_WEB_PREFIX, where tools/web.sh
# installs SDL2, Bullet, SQLite and Dear ImGui built from Debian's source packages, and the game
# becomes a page (corvane.html, .js, .wasm, and .data with the assets and the font).
set(CORVANE_WEB_PREFIX "" CACHE PATH "Libraries built for the browser (tools/web.sh)")
set(CORVANE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "Font packed into the page")
if(NOT EXISTS "${CORVANE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "CORVANE_WEB_PREFIX ('${CORVANE_WEB_PREFIX}') holds no browser libraries; build with tools/web.sh")
endif()
set(_web "${CORVANE_WEB_PREFIX}")

include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-compat")

# Sized for the phone's download: -Oz against -O3 makes the wasm 3.45 MB instead of 4.19 (1.22 MB
# against 1.37 with gzip) at the same frame rate in the browser test's range.
# CORVANE_WEB_OPT=-O3 builds the other one, to measure them against each other.
set(CORVANE_WEB_OPT "-Oz" CACHE STRING "Optimisation of the game's code in the browser build")
set(CMAKE_C_FLAGS_RELEASE "${CORVANE_WEB_OPT} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${CORVANE_WEB_OPT} -DNDEBUG")

# Scene errors are C++ exceptions caught by the engine; the browser build must catch them too.
add_compile_options(-fexceptions)
# emscripten 3.1.6's libc++ keeps coroutines under std::experimental (see web-compat/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# The frame hand-off suspends the program inside a call; with exception handling on, calls from
# this file would go through JavaScript trampolines that cannot be suspended (the page aborts
# with "invalid state" at its first frame). It throws nothing. A source file's options reach only
# the targets of the folder that sets them: called once the window library exists.
function(corvane_web_frame_handoff)
  set_source_files_properties("${CMAKE_SOURCE_DIR}/src/engine/platform/browser_frame.cpp"
    TARGET_DIRECTORY corvane_window PROPERTIES COMPILE_OPTIONS -fno-exceptions)
endfunction()

# What the start runs once over many bytes (JSON of scenes, prefabs and models, the glTF decoder,
# the terrain's heights and meshes, their upload) at -O2: at -Oz libc++'s byte-wise vector fills
# and the JSON lexer stay calls per byte.
function(corvane_web_startup_speed)
  set(engine "${CMAKE_SOURCE_DIR}/src/engine")
  set_source_files_properties("${engine}/core/JsonText.cpp" "${engine}/assets/tinygltf_code.cpp"
    "${engine}/assets/ModelFile.cpp" "${engine}/terrain/Terrain.cpp"
    TARGET_DIRECTORY corvane_engine PROPERTIES COMPILE_OPTIONS -O2)
  set_source_files_properties("${engine}/gfx/terrain_mesh.cpp" "${engine}/gfx/scene_draw.cpp" "${engine}/gfx/renderer.cpp"
    TARGET_DIRECTORY corvane_window PROPERTIES COMPILE_OPTIONS -O2)
endfunction()

set(BULLET_INCLUDE_DIRS "${_web}/include/bullet")
set(BULLET_LIBRARIES "${_web}/lib/libBulletDynamics.a" "${_web}/lib/libBulletCollision.a" "${_web}/lib/libLinearMath.a")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${_web}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")

# WebGL2 stands in for OpenGL/libepoxy; ImGui's SDL2 and OpenGL3 backends are inside libimgui.a.
add_library(corvane_window_deps INTERFACE)
target_include_directories(corvane_window_deps SYSTEM INTERFACE "${_web}/include" "${_web}/include/imgui")
target_link_libraries(corvane_window_deps INTERFACE "${_web}/lib/libimgui.a" "${_web}/lib/libSDL2.a")
target_link_options(corvane_window_deps INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The asset readers: SDL_RWops from the same SDL2, and the header-only stb_image, stb_vorbis and
# tinygltf from Debian's packages (their code is compiled into the engine for the browser).
set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(COPY /usr/include/stb/stb_image.h /usr/include/stb/stb_vorbis.h DESTINATION "${_web_headers}/stb")
file(COPY /usr/include/tiny_gltf.h DESTINATION "${_web_headers}")
add_library(corvane_stb INTERFACE)
add_library(corvane_engine_deps INTERFACE)
target_include_directories(corvane_engine_deps SYSTEM INTERFACE "${_web}/include" "${_web_headers}")
target_link_libraries(corvane_engine_deps INTERFACE "${_web}/lib/libSDL2.a")

# Inside the page the assets live in the packed file system.
set(CORVANE_ASSET_DIR "/assets")

# Makes `target` a page: build-web/corvane.html with its .js, .wasm and .data.
function(corvane_web_page target)
  set(page "${CMAKE_SOURCE_DIR}/src/engine/platform/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMINIFY_HTML=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    # The game's loop stays a loop: each frame waits for the browser's next animation frame. Only
    # the direct calls down to that wait are instrumented.
    -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL2's Web Audio backend calls these runtime helpers from its inline JavaScript.
    # (names in a file: their "$" would not survive the shell).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-sdl-runtime.json"
    "-sEXPORTED_FUNCTIONS=_main,_corvane_page_report,_corvane_page_hidden,_corvane_page_find,_corvane_page_back,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8"
    # SHELL: keeps each option with its value (CMake would merge repeated options).
    "SHELL:--shell-file ${page}/shell.html"
    "SHELL:--pre-js ${page}/page.js"
    # The assets as tools/web/stage_assets.py lays them out for the download (Ogg sounds, the
    # font cut to the GUI's characters, no icons).
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/page-assets@/assets")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/page-assets.stamp"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py" "${CMAKE_SOURCE_DIR}/assets" "${CORVANE_WEB_FONT}"
      "${CMAKE_BINARY_DIR}/page-assets"
    COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/page-assets.stamp"
    DEPENDS ${asset_files} "${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py" "${CORVANE_WEB_FONT}"
    COMMENT "The page's assets: Ogg sounds, the font cut to the GUI's characters"
    VERBATIM)
  add_custom_target(${target}_page_assets DEPENDS "${CMAKE_BINARY_DIR}/page-assets.stamp")
  add_dependencies(${target} ${target}_page_assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}/shell.html" "${page}/page.js" "${page}/sw.js"
    "${CMAKE_SOURCE_DIR}/cmake/web_finish.cmake" "${CMAKE_BINARY_DIR}/page-assets.stamp")
  find_program(CORVANE_BROTLI brotli)
  if(NOT CORVANE_BROTLI)
    message(WARNING "no brotli program: the page gets .gz copies only (apt-get install brotli)")
  endif()
  find_program(CORVANE_ZOPFLI zopfli)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR} -DICONS=${CMAKE_SOURCE_DIR}/assets/icons
      -DSW=${page}/sw.js -DBROTLI=${CORVANE_BROTLI} -DZOPFLI=${CORVANE_ZOPFLI} -P ${CMAKE_SOURCE_DIR}/cmake/web_finish.cmake
    COMMENT "The page's manifest, service worker and compressed copies"
    VERBATIM)
endfunction()
