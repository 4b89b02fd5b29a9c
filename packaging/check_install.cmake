# Installs the build into PREFIX and plays the installed taxi demo with the installed player,
# which must find the game library and the content from where it is installed.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()
execute_process(COMMAND ${PREFIX}/${BINDIR}/vroomly --headless --seed 1 --settings ${PREFIX}/settings.json
  --events ${PREFIX}/taxi.jsonl --script ${PREFIX}/${CONTENTDIR}/demo/taxi.script
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed player exited with ${status}:\n${err}")
endif()
file(READ ${PREFIX}/taxi.jsonl events)
if(NOT events MATCHES "\"name\":\"BalloonsEnd\"")
  message(FATAL_ERROR "the installed taxi demo did not reach its end")
endif()
file(REMOVE_RECURSE ${PREFIX})
