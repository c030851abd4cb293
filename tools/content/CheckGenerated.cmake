# Runs the stick fighter generator into a scratch folder and compares with the committed files.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${PYTHON} ${SCRIPT} --out-json ${OUT}/totalAnimSL.json --out-atlas ${OUT}/common_tex.atlas
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_stickfighter.py failed (${rc})")
endif()
foreach(f totalAnimSL.json common_tex.atlas)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${RES}/${f} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "res/skeleton/${f} is not what the generator writes: run the stickfighter_skeleton target")
  endif()
endforeach()
