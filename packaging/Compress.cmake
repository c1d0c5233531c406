# cmake -DGZIP=gzip -DIN=file -DOUT=file.gz -P Compress.cmake: gzip without a time stamp, so the
# same input always gives the same bytes.
execute_process(COMMAND ${GZIP} -9n -c INPUT_FILE ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${IN}: ${result}")
endif()
