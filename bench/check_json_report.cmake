# Runs one small physics benchmark with the JSON reporter and fails unless stdout parses as JSON.
execute_process(COMMAND ${BENCH} --benchmark_filter=BM_BrickWall/sleeping --benchmark_format=json
  OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bench exited with ${status}")
endif()
string(JSON count ERROR_VARIABLE error LENGTH "${out}" benchmarks)
if(error)
  message(FATAL_ERROR "stdout is not one JSON document (${error}):\n${out}")
endif()
if(count LESS 1)
  message(FATAL_ERROR "the report names no benchmark:\n${out}")
endif()
