# tabulomat_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# One QtTest executable registered with CTest: offscreen platform, a timeout,
# sanitizer reports fatal, the fixtures folder compiled in, and the user's
# data and configuration folders in the build folder (what the program
# remembers never lands in the real ones).
function(tabulomat_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    TABULOMAT_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TABULOMAT_GOLDEN="${CMAKE_SOURCE_DIR}/tests/golden")
  add_dependencies(${name} sqlite_copy)
  # Window tests and core tests each share one set of precompiled headers.
  if("tabulomat_test_support" IN_LIST ARG_LIBS)
    tabulomat_pch_od(${name} tabulomat_pch_testy_okna)
  else()
    tabulomat_pch_od(${name} tabulomat_pch_testy_jadro)
  endif()
  # A test's own moc output is included by its source; the file that moc
  # leaves empty gains nothing from the headers and loading them costs seconds.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test_domov/data;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test_domov/konfigurace;ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    FAIL_REGULAR_EXPRESSION "ERROR: AddressSanitizer|runtime error:")
endfunction()
