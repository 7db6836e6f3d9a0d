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

# vexa_add_plugin(TARGET SOURCES... [LIBS ...] [OUTPUT_NAME name] [PRODUCT label] [NO_BATTERY]
#                 [ENTRY library] [BATTERY_SHARDS n])
# A host-format plug-in: a shared library carrying its own copy of the framework, hidden
# visibility, and only the two entry points exported (so its operator new stays local).
# Every plug-in joins the battery (tests/battery) under its product's label (default: its
# output name), with the battery.conf beside the calling CMakeLists.txt, unless NO_BATTERY.
# ENTRY names the exports' library (default vexa_framework_entry). BATTERY_SHARDS splits a long
# battery into that many CTest entries, which run side by side.
function(vexa_add_plugin name)
  cmake_parse_arguments(P "NO_BATTERY" "OUTPUT_NAME;EXPORTS;PRODUCT;ENTRY;BATTERY_SHARDS"
    "SOURCES;LIBS" ${ARGN})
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
  target_link_options(${name} PRIVATE -Wl,--version-script=${P_EXPORTS})
  # The fuzz build's coverage hooks come from the program that loads the plug-in.
  if(NOT VEXA_LIBFUZZER)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  if(NOT P_ENTRY)
    set(P_ENTRY vexa_framework_entry)
  endif()
  target_link_libraries(${name} PRIVATE
    -Wl,--whole-archive ${P_ENTRY} -Wl,--no-whole-archive
    ${P_LIBS} vexa_framework_core VexaAudioSystem VexaPublicObjects)
  if(NOT P_NO_BATTERY)
    set(shown ${name})
    if(P_OUTPUT_NAME)
      set(shown ${P_OUTPUT_NAME})
    endif()
    set(label ${shown})
    if(P_PRODUCT)
      set(label ${P_PRODUCT})
    endif()
    if(NOT P_BATTERY_SHARDS)
      set(P_BATTERY_SHARDS 1)
    endif()
    set_property(GLOBAL APPEND PROPERTY VEXA_PLUGINS
      "${name}|${shown}|${label}|${CMAKE_CURRENT_SOURCE_DIR}|${P_BATTERY_SHARDS}")
  endif()
endfunction()

# vexa_add_test_program(NAME SOURCES... [LIBS ...])
# A GoogleTest executable with its own main, registered by its caller.
function(vexa_add_test_program name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Threads::Threads)
endfunction()
