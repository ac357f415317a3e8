# ctest: cpack builds the .deb; its desktop entry and AppStream file pass their validators; the
# package unpacked with dpkg-deb -x into a scratch folder plays a scene from there, found in the
# unpacked assets (a scene only that copy has), not through the source path compiled in.
#   cmake -DBUILD_DIR=... -DSCRATCH=... -DDESKTOP=... -DMETAINFO=... -P deb_test.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
foreach(tool cpack dpkg-deb desktop-file-validate appstreamcli)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing (tools/install-deps.sh installs it)")
  endif()
endforeach()

execute_process(COMMAND "${found_desktop-file-validate}" "${DESKTOP}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND "${found_appstreamcli}" validate --no-net --explain "${METAINFO}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()

execute_process(COMMAND "${found_cpack}" -G DEB -B "${SCRATCH}/out" WORKING_DIRECTORY "${BUILD_DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs "${SCRATCH}/out/*.deb")
list(LENGTH debs n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 1)
  message(FATAL_ERROR "cpack gave ${n} packages (exit ${rc}): ${out}")
endif()
set(root "${SCRATCH}/root")
execute_process(COMMAND "${found_dpkg-deb}" -x "${debs}" "${root}" RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${out}")
endif()
execute_process(COMMAND "${found_dpkg-deb}" -f "${debs}" Package Depends OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Package: corvane" OR NOT fields MATCHES "libsdl2")
  message(FATAL_ERROR "the package's control fields miss its name or its library dependencies: ${fields}")
endif()

set(bin "${root}/usr/bin/corvane")
set(assets "${root}/usr/share/corvane/assets")
foreach(f "${bin}" "${assets}/scenes/build.json" "${root}/usr/share/applications/org.corvane.Corvane.desktop"
    "${root}/usr/share/metainfo/org.corvane.Corvane.metainfo.xml"
    "${root}/usr/share/icons/hicolor/192x192/apps/org.corvane.Corvane.png"
    "${root}/usr/share/icons/hicolor/512x512/apps/org.corvane.Corvane.png")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not in the package: ${f}")
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/copy_plays.cmake")
corvane_copy_plays("${bin}" "${assets}" "${SCRATCH}/run" unpacked_only unpacked)
file(REMOVE_RECURSE "${SCRATCH}")
