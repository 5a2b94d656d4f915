# Compiles the generated example parsers with COMPILER and -Werror:
#   cmake -DCOMPILER=cc -DSOURCE_DIR=examples -DBINARY_DIR=build/examples
#         -DWORK_DIR=dir -P compile_examples.cmake
# calc and json are plain C of any standard; the semantic example is
# old-style C, compiled as gnu89.
set(flags -Wall -Wextra -Werror)
file(MAKE_DIRECTORY ${WORK_DIR})

function(compile_example name)
  execute_process(
    COMMAND ${COMPILER} ${flags} ${ARGN} -o ${WORK_DIR}/${name}
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${name} does not compile with ${COMPILER} ${ARGN}:\n${errors}")
  endif()
endfunction()

foreach(standard c89 c99 c11 c2x)
  compile_example(calc-${standard} -std=${standard} -pedantic ${BINARY_DIR}/calc/calc.c)
  compile_example(json-${standard} -std=${standard} -pedantic
    -I${SOURCE_DIR}/json -I${BINARY_DIR}/json
    ${BINARY_DIR}/json/json.c ${SOURCE_DIR}/json/lexer.c)
endforeach()
compile_example(dates -std=gnu89 -Wno-implicit-int -Wno-return-type -Wno-unused-parameter
  -I${SOURCE_DIR}/semantic -I${BINARY_DIR}/semantic
  ${BINARY_DIR}/semantic/dates.c ${BINARY_DIR}/semantic/dates_guards.c
  ${SOURCE_DIR}/semantic/main.c)
