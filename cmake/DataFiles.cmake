# Token files of the scripts: every ".!" file of data/ and of the test fixtures
# is compiled by bangc into "<file>.!.bin" beside it, and again whenever the
# script (or the compiler) changes. The binaries are not kept in git.

file(GLOB_RECURSE MAROVA2_SCRIPTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/data/*.!
     ${CMAKE_SOURCE_DIR}/tests/fixtures/*.!)

set(MAROVA2_SCRIPT_BINARIES)
foreach(script IN LISTS MAROVA2_SCRIPTS)
  file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${script})
  add_custom_command(
    OUTPUT ${script}.bin
    COMMAND bangc ${script}
    DEPENDS ${script} bangc
    COMMENT "Compiling script ${shown}"
    VERBATIM)
  list(APPEND MAROVA2_SCRIPT_BINARIES ${script}.bin)
endforeach()

add_custom_target(script_binaries ALL DEPENDS ${MAROVA2_SCRIPT_BINARIES})

# The script tests read the binaries of the fixtures and of the data folder.
if(TARGET test_bang)
  add_dependencies(test_bang script_binaries bangc)
endif()
