# Shared settings of the project's own targets.

set(RL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# Qt's signals/slots/emit macros would take ordinary words away from our code; UI code
# writes Q_SIGNALS, Q_SLOTS and Q_EMIT.
add_compile_definitions(QT_NO_KEYWORDS)

if(RL_SANITIZE)
  set(RL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                         -fno-omit-frame-pointer)
  add_compile_options(${RL_SANITIZER_FLAGS})
  # Line tables are all a sanitizer's report needs (function, file and line of each frame);
  # full debug information costs a seventh of the compile and half again the object size.
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  add_link_options(${RL_SANITIZER_FLAGS})
  # The sanitizers' data make millions of relocations in a position-independent program,
  # which the loader applies at every start: about half a second of each of the thousands
  # of test processes. A fixed address needs none.
  add_link_options(-no-pie)
endif()

# The sanitized test programs are a few hundred MB each; mold links them in a fifth of the
# CPU time the GNU linker takes. Without it the default linker serves.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=mold" RL_HAVE_MOLD)
if(RL_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Most of a file's compile is parsing the Qt headers and ours and emitting the same inline
# code again; compiled in batches, a target does that once a batch (a precompiled header of
# the Qt, GoogleTest and platform headers saved nothing: GCC's loading of it costs what it
# saves). A file-local helper therefore needs a name no other file of its target uses. 1
# compiles each file alone (a shorter rebuild after editing one file).
set(RL_UNITY_BATCH 32 CACHE STRING "Library files compiled together as one unit")

function(rl_unity_batches target batch)
  if(batch GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # The warning is for a header's class that uses a file-local type, which would differ in
    # every file including it; each file still enters the target once.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# A unity batch hides a header that compiles only after another one. check-headers (built
# by scripts/test.sh, not by default) compiles every header alone: each is the one line of a
# file of its own, with the include paths and libraries of the targets that use them. Parsing
# the Qt and standard headers is most of each such file's compile, so one precompiled header
# of those that nearly every header includes serves them all: a header that leans on another
# of ours is still found out. GCC loads a precompiled header at a cost that grows with its
# size: one that also held the widget and painting headers made the check slower.
add_custom_target(check-headers)
set_property(GLOBAL PROPERTY RL_CHECKED_HEADERS)
set_property(GLOBAL PROPERTY RL_CHECKED_TARGETS)

# rl_check_headers(<target> <headers...>): the headers, compiled as <target>'s users see them.
function(rl_check_headers target)
  foreach(header IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH header)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${header}")
    set(source "${PROJECT_BINARY_DIR}/headers/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n")
    set_property(GLOBAL APPEND PROPERTY RL_CHECKED_HEADERS "${source}")
    # A test's header may use what its program defines (where its data lies).
    set_source_files_properties("${source}" DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTIES
                                COMPILE_DEFINITIONS "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY RL_CHECKED_TARGETS ${target})
endfunction()

# Called once every target is known.
function(rl_add_header_check)
  get_property(sources GLOBAL PROPERTY RL_CHECKED_HEADERS)
  get_property(targets GLOBAL PROPERTY RL_CHECKED_TARGETS)
  if(NOT sources)
    return()
  endif()
  add_library(rl_headers_alone OBJECT EXCLUDE_FROM_ALL ${sources})
  foreach(target IN LISTS targets)
    target_include_directories(rl_headers_alone PRIVATE
                               "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  endforeach()
  # What the Qt targets define for their users (QtTest's helpers for widgets follow them).
  target_compile_definitions(rl_headers_alone PRIVATE QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB
                             QT_PRINTSUPPORT_LIB QT_TESTLIB_LIB)
  target_compile_options(rl_headers_alone PRIVATE ${RL_WARNINGS})
  target_precompile_headers(rl_headers_alone PRIVATE
    <QObject> <QString> <QStringList> <QVariant> <QPointer> <cstdint> <functional> <map>
    <memory> <optional> <vector>)
  add_dependencies(check-headers rl_headers_alone)
endfunction()

# rl_add_layer(<target> DEPS <targets...> [QT <Qt targets...>] [AUTOMOC] [RECURSE])
# Builds every .cpp of the current folder into one static library; with RECURSE, also
# those of its feature subfolders (report/model/data, report/components/barcode, ...).
function(rl_add_layer target)
  cmake_parse_arguments(ARG "AUTOMOC;RECURSE" "" "DEPS;QT" ${ARGN})
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(${glob} headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    # A layer that holds only headers so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_QT})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE ${RL_WARNINGS})
  rl_unity_batches(${target} ${RL_UNITY_BATCH})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_QT})
  if(ARG_AUTOMOC)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  rl_check_headers(${target} ${headers})
endfunction()

# Test files spend most of their compile parsing the same Qt and GoogleTest headers and
# emitting the same sanitized inline code; compiled in batches, a program does that once a
# batch (29 files in one unit took 40 % less CPU than in four). 1 compiles each file alone (a
# shorter rebuild after editing one file).
set(RL_TEST_UNITY_BATCH 32 CACHE STRING "Test files compiled together as one unit")

# Cases run together in one process, a suite or a chunk of it each (cmake/SuiteEntries.cmake):
# at most this many in a chunk, unless rl_add_tests says otherwise.
set(RL_CASES_PER_ENTRY 100 CACHE STRING "Most GoogleTest cases one ctest entry runs")

# rl_add_tests(<name> DEPS <targets...> [GUI] [AUTOMOC] [CASES <n>] [SLOW_SUITES <regex>=<n>...])
# One test program per folder of tests/; one ctest entry per suite, per chunk of CASES cases
# of a long suite, or per few short suites (cmake/SuiteEntries.cmake). A suite that matches
# one of SLOW_SUITES gets chunks of its <n>, and no other suite beside it.
function(rl_add_tests name)
  cmake_parse_arguments(ARG "AUTOMOC;GUI" "CASES" "DEPS;SLOW_SUITES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    return()
  endif()
  if(ARG_GUI)
    # One GUI application object (with the font substitutes) for the whole program.
    list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/support/gui_environment.cpp")
  endif()
  add_executable(${name} ${sources})
  # Sources added later in the folder (target_sources) are known only at its end.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL rl_use_shared_test_sources ${name})")
  target_compile_options(${name} PRIVATE ${RL_WARNINGS}
    -include "${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET rl_sanitizer_globals)
    target_link_libraries(${name} PRIVATE rl_sanitizer_globals)
  endif()
  # The data folder comes from a generated header, not a definition on the command line, so
  # that the compiler cache serves every checkout of the tree.
  target_include_directories(${name} PRIVATE "${PROJECT_BINARY_DIR}/tests/generated")
  if(ARG_AUTOMOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  rl_unity_batches(${name} ${RL_TEST_UNITY_BATCH})
  rl_check_headers(${name} ${headers})
  if(NOT ARG_CASES)
    set(ARG_CASES ${RL_CASES_PER_ENTRY})
  endif()
  # A case on an X server of its own takes tens of seconds.
  list(APPEND ARG_SLOW_SUITES "UnderX$=1")
  rl_add_suite_entries(${name} ${ARG_CASES} "${ARG_SLOW_SUITES}")
endfunction()

set(RL_SUITE_ENTRIES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/SuiteEntries.cmake")

# Lists the program when ctest starts (as gtest_discover_tests does in its PRE_TEST mode), so
# that a new case joins by itself; again whenever the program or this script changed.
function(rl_add_suite_entries target cases slow_suites)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(program "$<TARGET_FILE:${target}>")
  # A slow or busy machine can take more than the default 5 s to list a sanitized program.
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS [==[${program}]==])
  if(NOT EXISTS [==[${base}_tests.cmake]==] OR
     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[${program}]==] OR
     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[${RL_SUITE_ENTRIES_SCRIPT}]==] OR
     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include([==[${RL_SUITE_ENTRIES_SCRIPT}]==])
    rl_write_suite_entries(PROGRAM [==[${program}]==]
      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==] CASES ${cases} TIMEOUT 120
      OUTPUT [==[${base}_tests.cmake]==] LABEL ${target}
      SLOW_SUITES [==[${slow_suites}]==]
      ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  include([==[${base}_tests.cmake]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# rl_add_shared_test_source(<target> <source> DEPS <targets...> [INCLUDES <dirs...>])
# A source that many test programs list is compiled once, as an object library that
# rl_add_tests links in its place (objects, not an archive: a test environment registers
# itself from a static initialiser, which an archive member nobody refers to would lose).
function(rl_add_shared_test_source target source)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES" ${ARGN})
  add_library(${target} OBJECT "${source}")
  target_compile_options(${target} PRIVATE ${RL_WARNINGS}
    -include "${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" ${ARG_INCLUDES}
    "${PROJECT_BINARY_DIR}/tests/generated")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY RL_SHARED_TEST_SOURCES "${source}")
  set_property(GLOBAL PROPERTY "RL_SHARED_TEST_OBJECT:${source}" ${target})
endfunction()

function(rl_use_shared_test_sources program)
  get_property(shared GLOBAL PROPERTY RL_SHARED_TEST_SOURCES)
  get_target_property(sources ${program} SOURCES)
  set(kept)
  foreach(source IN LISTS sources)
    if(source IN_LIST shared)
      get_property(object GLOBAL PROPERTY "RL_SHARED_TEST_OBJECT:${source}")
      target_link_libraries(${program} PRIVATE ${object})
    else()
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set_property(TARGET ${program} PROPERTY SOURCES ${kept})
endfunction()
