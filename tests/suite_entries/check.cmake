# Writes the entries of the sample program as ctest does, runs them with a ctest of their own
# and checks every case ran exactly once, each entry's result, and the failed case's name.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
include("${SCRIPT}")
rl_write_suite_entries(PROGRAM "${PROGRAM}" WORKING_DIR "${WORK}" CASES 2 TIMEOUT 120
  OUTPUT "${WORK}/entries.cmake" LABEL sample SLOW_SUITES "UnderX$=1"
  ENVIRONMENT QT_QPA_PLATFORM=offscreen)
file(WRITE "${WORK}/CTestTestfile.cmake" "include(entries.cmake)\n")
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" -V -j2 WORKING_DIRECTORY "${WORK}"
  OUTPUT_VARIABLE out ERROR_VARIABLE out)

set(failures "")
set(expected_results
  "Plain=Passed" "AllSkipped=Skipped" "SkipAndPass=Passed" "SkipAndFail=Failed"
  "Long=Passed" "Long#2=Passed" "Long#3=Passed" "SlowUnderX=Passed" "SlowUnderX#2=Passed"
  "Typed=Passed" "Numbers/TypedP=Passed"
  "Texts/Param=Passed" "Texts/Param#2=Passed" "Texts/Param#3=Passed"
  "TinyA+TinyB=Passed" "TinyC=Passed")
string(REGEX MATCHALL "Test +#[0-9]+: [^ ]+ [^\n]*(Passed|Skipped|Failed)" lines "${out}")
set(results "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: ([^ ]+) .*(Passed|Skipped|Failed)$" "\\1=\\2" result
    "${line}")
  list(APPEND results "${result}")
endforeach()
list(SORT expected_results)
list(SORT results)
if(NOT results STREQUAL expected_results)
  string(APPEND failures "entries and results:\n  ${results}\nexpected:\n  ${expected_results}\n")
endif()

set(expected_runs Plain.One Plain.Two AllSkipped.One AllSkipped.Two SkipAndPass.Skips
  SkipAndPass.Passes SkipAndFail.Skips SkipAndFail.Fails Long.A Long.B Long.C Long.D Long.E
  SlowUnderX.A SlowUnderX.B Typed/0.Default Typed/1.Default Numbers/TypedP/0.Default
  Numbers/TypedP/1.Default Texts/Param.NotEmpty/0 Texts/Param.NotEmpty/1
  Texts/Param.NotEmpty/2 Texts/Param.NotEmpty/3 Texts/Param.NotEmpty/4 TinyA.One TinyB.Skips
  TinyC.One)
string(REGEX MATCHALL "\\[ RUN      \\] [^\n]+" lines "${out}")
set(runs "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\\[ RUN      \\] " "" run "${line}")
  list(APPEND runs "${run}")
endforeach()
list(SORT expected_runs)
list(SORT runs)
if(NOT runs STREQUAL expected_runs)
  string(APPEND failures "cases run:\n  ${runs}\nexpected each once:\n  ${expected_runs}\n")
endif()

if(NOT out MATCHES "\\[  FAILED  \\] SkipAndFail\\.Fails")
  string(APPEND failures "the output does not name the failed case\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}\nctest's output:\n${out}")
endif()
