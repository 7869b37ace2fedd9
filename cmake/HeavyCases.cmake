# The heavy cases of a test program: the whole-program runs and the other long
# cases, each run by CTest as an entry of its own rather than inside a shard.
#
# A heavy item names a suite ("BootTest", which takes its parameterised
# instances "*/BootTest" too) or a case ("Suite.Case", GoogleTest's wildcards
# allowed), optionally followed by "=SECONDS", the time it is expected to take:
# CTest starts the costliest entries first, also on a fresh build that has no
# record of earlier runs. An item without a time costs
# MAROVA2_HEAVY_DEFAULT_COST seconds.
#
# Included by tests/CMakeLists.txt for marova_heavy_filter, and run as a script
# after each link of a program with heavy items: it lists the program's heavy
# cases and writes the CTest entries for them.

set(MAROVA2_HEAVY_DEFAULT_COST 60)

# The GoogleTest filter patterns of one item (its time left off).
function(marova_heavy_patterns out item)
  string(REGEX REPLACE "=[0-9.]+$" "" name "${item}")
  if(name MATCHES "\\.")
    set(patterns "${name}" "*/${name}/*")
  else()
    set(patterns "${name}.*" "*/${name}.*")
  endif()
  set(${out} ${patterns} PARENT_SCOPE)
endfunction()

# The filter that selects every case of the items: "A.*:*/A.*:B.C:...".
function(marova_heavy_filter out)
  set(all)
  foreach(item IN LISTS ARGN)
    marova_heavy_patterns(patterns "${item}")
    list(APPEND all ${patterns})
  endforeach()
  list(JOIN all ":" filter)
  set(${out} "${filter}" PARENT_SCOPE)
endfunction()

# A regular expression matching the full names the GoogleTest pattern matches.
function(marova_pattern_regex out pattern)
  string(REGEX REPLACE "([][.+()^$|\\\\])" "\\\\\\1" regex "${pattern}")
  string(REPLACE "*" ".*" regex "${regex}")
  string(REPLACE "?" "." regex "${regex}")
  set(${out} "^${regex}$" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

# ---- the script: cmake -DSETTINGS=file -DPROGRAM=file -P HeavyCases.cmake -----------
# SETTINGS sets ENTRY (the program's name), HEAVY (the items), RUNNER
# (tools/run-test-shard), TIMEOUT (seconds a case may run), CASE_TIMES (the
# folder of the cases' times) and OUTPUT (the CTest file written).
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})

marova_heavy_filter(filter ${HEAVY})
execute_process(COMMAND ${PROGRAM} --gtest_list_tests "--gtest_filter=${filter}"
                OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${ENTRY}: listing its heavy cases failed (${status}):\n${errors}")
endif()

# The listing: a suite's line "Suite." (a parameterised one "Prefix/Suite."),
# then one line per case, indented by two spaces; either may end in a comment
# ("  # GetParam() = ...").
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(cases)
set(suite)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([^ ]+)$")
    set(case "${CMAKE_MATCH_1}")
    # Disabled cases do not run; an entry of their own would pass empty.
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT case MATCHES "^DISABLED_")
      list(APPEND cases "${suite}.${case}")
    endif()
  endif()
endforeach()

set(text "# The heavy cases of ${ENTRY}, written after its link (cmake/HeavyCases.cmake).\n")
math(EXPR limit "${TIMEOUT} + 60")
set(matched_items)
foreach(case IN LISTS cases)
  set(cost ${MAROVA2_HEAVY_DEFAULT_COST})
  foreach(item IN LISTS HEAVY)
    marova_heavy_patterns(patterns "${item}")
    set(hit FALSE)
    foreach(pattern IN LISTS patterns)
      marova_pattern_regex(regex "${pattern}")
      if(case MATCHES "${regex}")
        set(hit TRUE)
      endif()
    endforeach()
    if(hit)
      list(APPEND matched_items "${item}")
      if(item MATCHES "=([0-9.]+)$")
        set(cost ${CMAKE_MATCH_1})
      endif()
      break()
    endif()
  endforeach()
  set(test "${ENTRY}.${case}")
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" file "${test}")
  string(APPEND text
    "add_test([==[${test}]==] [==[${RUNNER}]==] ${TIMEOUT} [==[${PROGRAM}]==] [==[--gtest_filter=${case}]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES COST ${cost} TIMEOUT ${limit}"
    " ENVIRONMENT [==[MAROVA2_CASE_TIMES=${CASE_TIMES}/${file}.txt]==])\n")
endforeach()

# An item that names no case is stale (its suite renamed or moved): the list
# stays true to the program.
foreach(item IN LISTS HEAVY)
  if(NOT item IN_LIST matched_items)
    message(FATAL_ERROR "${ENTRY}: the heavy item \"${item}\" names no case of the program")
  endif()
endforeach()

file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
