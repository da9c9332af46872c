# cmake -DPROGRAM=tessera -DOUT=tessera.6 -P man_page.cmake
# Writes the man page from the program's own options, and OUT.gz beside it
# (gzip -n: no name or time stamp, so the same build gives the same bytes).
execute_process(COMMAND ${PROGRAM} --help-man OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help-man failed: ${status}")
endif()
execute_process(COMMAND gzip -9 -n -c ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of ${OUT} failed: ${status}")
endif()
