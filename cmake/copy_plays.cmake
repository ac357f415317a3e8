# Shared by the install and package tests: the copied program must play from its own assets, not
# the source tree's. A scene that only the copy has (the sandbox under another name) proves it.
#   corvane_copy_plays(BIN ASSETS RUN_DIR SCENE_NAME WHAT)
function(corvane_copy_plays bin assets run name what)
  file(READ "${assets}/scenes/sandbox.json" scene)
  string(JSON scene SET "${scene}" name "\"${name}\"")
  file(WRITE "${assets}/scenes/${name}.json" "${scene}")
  file(MAKE_DIRECTORY "${run}")
  execute_process(COMMAND "${bin}" --headless --scene ${name} --seconds 1 --seed 1 --data-dir "${run}/data"
      --report "${run}/report.json"
    WORKING_DIRECTORY "${run}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${what} corvane exited ${rc}: ${out}")
  endif()
  file(READ "${run}/report.json" report)
  string(JSON played GET "${report}" scene)
  string(JSON frames GET "${report}" frames)
  if(NOT played STREQUAL "${name}" OR NOT frames EQUAL 60)
    message(FATAL_ERROR "the ${what} corvane played '${played}' for ${frames} frames, expected ${name} for 60")
  endif()
endfunction()
