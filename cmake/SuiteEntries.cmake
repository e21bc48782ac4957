# Run by ctest (from a TEST_INCLUDE_FILES script of rl_add_tests): lists a GoogleTest program
# and writes one ctest entry per suite, or per chunk of at most CASES cases of a long suite.
# A process of a sanitized program costs about half a second before and after its tests, so
# one per case spent most of the test time starting and stopping.
#
# Each entry runs its cases by exact name. Entries are named after their suite: "Suite",
# then "Suite#2", "Suite#3"... for further chunks; the instances of a typed suite
# ("Suite/0", "Suite/1"...) share theirs. Disabled cases are left out, as GoogleTest leaves
# them out of a run.

cmake_minimum_required(VERSION 3.25)

function(rl_write_suite_entries)
  cmake_parse_arguments(ARG "" "PROGRAM;WORKING_DIR;CASES;TIMEOUT;OUTPUT;LABEL;ENVIRONMENT"
    "SLOW_SUITES" ${ARGN})
  execute_process(COMMAND "${ARG_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${ARG_WORKING_DIR}" TIMEOUT ${ARG_TIMEOUT}
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ARG_PROGRAM} failed (${result}):\n"
      "${listing}${errors}")
  endif()

  # The comments after a name (a case's parameter, a typed suite's type) may hold anything;
  # only a typed suite's mark is kept, to give its instances one entry.
  string(REGEX REPLACE "\\.  *# TypeParam = [^\n]*" ". typed" listing "${listing}")
  string(REGEX REPLACE "  *#[^\n]*" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(suite "")
  set(keys "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.( typed)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(key "${suite}")
      if(CMAKE_MATCH_2)
        string(REGEX REPLACE "/[0-9]+$" "" key "${suite}")
      endif()
      string(REGEX REPLACE "(^|/)DISABLED_" "\\1" key "${key}")
      if(NOT key IN_LIST keys)
        list(APPEND keys "${key}")
        set(cases_${key} "")
      endif()
    elseif(line MATCHES "^  ([^ ]+)$")
      set(case "${CMAKE_MATCH_1}")
      if(suite STREQUAL "")
        message(FATAL_ERROR "${ARG_PROGRAM} lists a case before its suite: ${line}")
      endif()
      # Names never hold these (GoogleTest refuses them), but the filter would read them as
      # patterns or separators.
      if("${suite}.${case}" MATCHES "[][*?:\\-]")
        message(FATAL_ERROR "${ARG_PROGRAM} lists a name that a filter cannot name: "
          "${suite}.${case}")
      endif()
      if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT case MATCHES "^DISABLED_")
        list(APPEND cases_${key} "${suite}.${case}")
      endif()
    endif()
  endforeach()

  # A long filter still fits in one argument (Linux takes 128 KiB).
  set(max_filter 60000)
  set(script "")
  foreach(key IN LISTS keys)
    set(limit ${ARG_CASES})
    foreach(pattern IN LISTS ARG_SLOW_SUITES)
      if(NOT pattern MATCHES "^([^=]+)=([1-9][0-9]*)$")
        message(FATAL_ERROR "SLOW_SUITES wants <regex>=<cases>, not: ${pattern}")
      endif()
      set(cases ${CMAKE_MATCH_2})
      if(key MATCHES "${CMAKE_MATCH_1}")
        set(limit ${cases})
        break()
      endif()
    endforeach()
    set(chunk 0)
    set(filter "")
    set(count 0)
    foreach(case IN LISTS cases_${key})
      string(LENGTH "${filter}:${case}" length)
      if(count GREATER 0 AND (count EQUAL limit OR length GREATER max_filter))
        _rl_add_suite_entry()
        set(filter "")
        set(count 0)
      endif()
      if(count EQUAL 0)
        set(filter "${case}")
      else()
        string(APPEND filter ":${case}")
      endif()
      math(EXPR count "${count} + 1")
    endforeach()
    if(count GREATER 0)
      _rl_add_suite_entry()
    endif()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()

# Appends the entry of the cases in filter to script, in the scope of rl_write_suite_entries.
macro(_rl_add_suite_entry)
  math(EXPR chunk "${chunk} + 1")
  if(chunk EQUAL 1)
    set(name "${key}")
  else()
    set(name "${key}#${chunk}")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${ARG_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==]\n"
    "  LABELS [==[${ARG_LABEL}]==]\n"
    # Skipped only when every case of the entry skipped: ctest takes a skip over a failure,
    # so the summary must show no case passed and nothing (a failure, a leak) after the
    # skipped list.
    "  SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.\n"
    "\\[  SKIPPED \\] [^\n]*\n(\\[  SKIPPED \\] [^\n]*\n)*$]==]\n"
    "  ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
endmacro()
