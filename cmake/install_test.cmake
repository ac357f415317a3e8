# ctest: `cmake --install` into a scratch prefix, then the installed program, started from
# another folder, must play a scene that exists only in the installed assets (so it found them
# beside itself, not through the source path compiled in), and say its version.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DASSET_DIR=share/corvane/assets -DVERSION=x.y.z
#         -DFONT=ON|OFF -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

set(bin "${PREFIX}/${BINDIR}/corvane")
set(assets "${PREFIX}/${ASSET_DIR}")
foreach(f "${bin}" "${assets}/scenes/build.json")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(FONT AND NOT EXISTS "${assets}/fonts/DejaVuSans.ttf")
  message(FATAL_ERROR "the GUI font was not installed into ${assets}/fonts")
endif()

execute_process(COMMAND "${bin}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "corvane ${VERSION}\n")
  message(FATAL_ERROR "--version gave exit ${rc} and '${out}', expected 'corvane ${VERSION}'")
endif()

# The sandbox under another name: only the installed copy has it.
file(READ "${assets}/scenes/sandbox.json" scene)
string(JSON scene SET "${scene}" name "\"installed_only\"")
file(WRITE "${assets}/scenes/installed_only.json" "${scene}")
set(run "${PREFIX}/run")
file(MAKE_DIRECTORY "${run}")
execute_process(COMMAND "${bin}" --headless --scene installed_only --seconds 1 --seed 1 --data-dir "${run}/data"
    --report "${run}/report.json"
  WORKING_DIRECTORY "${run}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed corvane exited ${rc}: ${out}")
endif()
file(READ "${run}/report.json" report)
string(JSON played GET "${report}" scene)
string(JSON frames GET "${report}" frames)
if(NOT played STREQUAL "installed_only" OR NOT frames EQUAL 60)
  message(FATAL_ERROR "the installed corvane played '${played}' for ${frames} frames, expected installed_only for 60")
endif()
file(REMOVE_RECURSE "${PREFIX}")
