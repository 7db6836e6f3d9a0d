# Helpers shared by every folder.

# vexa_add_test(NAME SOURCES... [LIBS ...] [LABELS ...])
# A GoogleTest executable registered with CTest (one CTest entry per executable keeps the
# suite's start-up cost low; gtest prints each case).
function(vexa_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set(envs "VEXA_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "VEXA_BINARY_DIR=${CMAKE_BINARY_DIR}"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0" ${T_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${envs}" TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# vexa_add_plugin(TARGET SOURCES... [LIBS ...] [OUTPUT_NAME name])
# A host-format plug-in: a shared library carrying its own copy of the framework, hidden
# visibility, and only the two entry points exported (so its operator new stays local).
function(vexa_add_plugin name)
  cmake_parse_arguments(P "" "OUTPUT_NAME;EXPORTS" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES} ${P_UNPARSED_ARGUMENTS})
  if(NOT P_EXPORTS)
    set(P_EXPORTS ${CMAKE_SOURCE_DIR}/cmake/plugin.map)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${P_EXPORTS})
  if(P_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${P_OUTPUT_NAME})
  endif()
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${P_EXPORTS} -Wl,--no-undefined)
  target_link_libraries(${name} PRIVATE
    -Wl,--whole-archive vexa_framework_entry -Wl,--no-whole-archive
    ${P_LIBS} vexa_framework_core VexaAudioSystem VexaPublicObjects)
endfunction()
