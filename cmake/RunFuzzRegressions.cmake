# Runs a fuzz target over every kept regression input (a target given files
# runs each once and fails on the first that breaks it).
file(GLOB inputs ${DIR}/*)
if(NOT inputs)
  message(STATUS "no regression inputs in ${DIR}")
  return()
endif()
execute_process(COMMAND ${TARGET} ${inputs} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed on a regression input")
endif()
