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

include("${CMAKE_CURRENT_LIST_DIR}/copy_plays.cmake")
corvane_copy_plays("${bin}" "${assets}" "${PREFIX}/run" installed_only installed)
file(REMOVE_RECURSE "${PREFIX}")
