# Helpers shared by every folder of the project.

# tabulo_add_test(<name> SOURCES <files...> LIBS <targets...> [GL])
# One GoogleTest executable per module, run by CTest. Tests use Qt's offscreen
# platform unless they need OpenGL (GL), which runs on the X server of
# xvfb-run. Settings and caches of every test go to a folder of the build.
function(tabulo_add_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tabulo_testing ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           BUILD_RPATH "${TABULO_EXES_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env "TABULO_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
          "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config"
          "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/cache"
          "LC_ALL=C.UTF-8")
  if(NOT T_GL)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# tabulo_module_library(<target> <output name> SOURCES ...): a deliverable
# shared library named as the package documents it (libCorvane.so, ...).
function(tabulo_module_library target output)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${M_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
endfunction()

# tabulo_module(<target> <OutputName> [LIBS ...]): a module folder laid out as
# the project lays them out: <OutputName>.h with the exports, entry.cpp, core/
# and ui/ sources, tests/ run as <target>_tests.
function(tabulo_module target output)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB core_sources CONFIGURE_DEPENDS ${dir}/core/*.cpp ${dir}/core/*.h)
  file(GLOB ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  tabulo_module_library(${target} ${output} SOURCES ${output}.h entry.cpp ${core_sources} ${ui_sources}
                        LIBS ${M_LIBS} tabulo_ui)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(test_sources)
    tabulo_add_test(${target}_tests SOURCES ${test_sources} LIBS ${target} ${M_LIBS} tabulo_ui)
  endif()
endfunction()
