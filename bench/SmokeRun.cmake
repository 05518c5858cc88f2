# Runs one benchmark at a tiny size: it must finish with exit code 0 and print a RESULT line
# for each expected name. Called by ctest with -DPROGRAM=... -DARGS=a;b -DRESULTS=x;y.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${code}: ${err}")
endif()
foreach(name IN LISTS RESULTS)
  if(NOT out MATCHES "RESULT ${name} [^ \n]+ [^ \n]+ (met|missed)\n")
    message(FATAL_ERROR "${PROGRAM} printed no RESULT line for ${name}")
  endif()
endforeach()
