# Run by ctest (from a TEST_INCLUDE_FILES script of rl_add_tests): lists a GoogleTest program
# and writes its ctest entries: one per suite, a long suite in chunks of at most CASES cases,
# and short suites side by side sharing one (at most CASES cases of at most six suites). A
# process of a sanitized program costs about half a second before and after its tests, so
# one per case, or even one per short suite, spent much of the test time starting and
# stopping.
#
# Each entry runs its cases by exact name. Entries are named after their suites: "Suite",
# then "Suite#2", "Suite#3"... for further chunks, "Suite+Other+Third" for short suites
# together; the instances of a typed suite ("Suite/0", "Suite/1"...) share theirs. Disabled
# cases are left out, as GoogleTest leaves them out of a run.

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
  set(max_suites 6)
  set(script "")
  # The short suites gathered so far for one entry: their names, cases and filter.
  set(pack_names "")
  set(pack_count 0)
  set(pack_filter "")
  foreach(key IN LISTS keys)
    set(limit ${ARG_CASES})
    set(slow FALSE)
    foreach(pattern IN LISTS ARG_SLOW_SUITES)
      if(NOT pattern MATCHES "^([^=]+)=([1-9][0-9]*)$")
        message(FATAL_ERROR "SLOW_SUITES wants <regex>=<cases>, not: ${pattern}")
      endif()
      set(cases ${CMAKE_MATCH_2})
      if(key MATCHES "${CMAKE_MATCH_1}")
        set(limit ${cases})
        set(slow TRUE)
        break()
      endif()
    endforeach()
    list(LENGTH cases_${key} total)
    if(total EQUAL 0)
      continue()
    endif()
    string(JOIN ":" suite_filter ${cases_${key}})
    string(LENGTH "${suite_filter}" suite_length)
    if(NOT slow AND total LESS limit AND suite_length LESS max_filter)
      # A short suite joins the others gathered, or starts a new gathering when they are full.
      list(LENGTH pack_names packed)
      string(LENGTH "${pack_filter}:${suite_filter}" length)
      math(EXPR together "${pack_count} + ${total}")
      if(packed GREATER 0 AND (packed EQUAL max_suites OR together GREATER limit OR
                               length GREATER max_filter))
        _rl_add_packed_entry()
      endif()
      _rl_append_to_filter(pack_filter "${suite_filter}")
      list(APPEND pack_names "${key}")
      math(EXPR pack_count "${pack_count} + ${total}")
      continue()
    endif()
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
      _rl_append_to_filter(filter "${case}")
      math(EXPR count "${count} + 1")
    endforeach()
    if(count GREATER 0)
      _rl_add_suite_entry()
    endif()
  endforeach()
  if(pack_count GREATER 0)
    _rl_add_packed_entry()
  endif()
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()

# Appends cases to a filter: the names GoogleTest runs, separated by colons.
macro(_rl_append_to_filter var cases)
  if("${${var}}" STREQUAL "")
    set(${var} "${cases}")
  else()
    string(APPEND ${var} ":${cases}")
  endif()
endmacro()

# Appends the entry of the cases in filter to script, in the scope of rl_write_suite_entries.
macro(_rl_add_suite_entry)
  math(EXPR chunk "${chunk} + 1")
  if(chunk EQUAL 1)
    set(name "${key}")
  else()
    set(name "${key}#${chunk}")
  endif()
  _rl_add_entry("${name}" "${filter}")
endmacro()

# Appends the entry of the short suites gathered and starts a new gathering.
macro(_rl_add_packed_entry)
  string(JOIN "+" name ${pack_names})
  _rl_add_entry("${name}" "${pack_filter}")
  set(pack_names "")
  set(pack_count 0)
  set(pack_filter "")
endmacro()

macro(_rl_add_entry entry_name entry_filter)
  string(APPEND script
    "add_test([==[${entry_name}]==] [==[${ARG_PROGRAM}]==]"
    " [==[--gtest_filter=${entry_filter}]==])\n"
    "set_tests_properties([==[${entry_name}]==] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==]\n"
    "  LABELS [==[${ARG_LABEL}]==]\n"
    # Skipped only when every case of the entry skipped: ctest takes a skip over a failure,
    # so the summary must show no case passed and nothing (a failure, a leak) after the
    # skipped list.
    "  SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.\n"
    "\\[  SKIPPED \\] [^\n]*\n(\\[  SKIPPED \\] [^\n]*\n)*$]==]\n"
    "  ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
endmacro()
