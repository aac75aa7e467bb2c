# Helpers shared by every folder of the project. docs/ARCHITECTURE.md
# describes the layers and the module layout that these functions build.

# tabulo_add_test(<name> SOURCES <files...> LIBS <targets...> [GL] [NUMERICS] [CORE])
# One GoogleTest executable, run by CTest. By default the test's main() makes
# a QApplication on Qt's offscreen platform; GL tests run on the X server of
# xvfb-run instead. NUMERICS tests link no Qt at all (plain GoogleTest main),
# CORE tests only Qt Core (a QCoreApplication). Settings and caches of every
# test go to a folder of the build.
function(tabulo_add_test name)
  cmake_parse_arguments(T "GL;NUMERICS;CORE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_NUMERICS)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock_main GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  elseif(T_CORE)
    target_link_libraries(${name} PRIVATE tabulo_testing_core ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE tabulo_testing ${T_LIBS} GTest::gtest GTest::gmock)
  endif()
  # A test's own code is checks and fixtures: what it tests comes optimised
  # from the libraries, and optimising the tests took as long as building
  # everything else. NUMERICS and CORE tests compute their references
  # through Eigen, which is unusably slow unoptimised, so they keep -O2 (at
  # -O1 GCC takes Eigen's storage for uninitialised).
  if(T_NUMERICS OR T_CORE)
    set(test_optimisation -O2)
  else()
    set(test_optimisation -O0)
  endif()
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${test_optimisation}>)
  # Test sources name their fixtures and helpers freely, each for itself:
  # they are built file by file, not in the libraries' unity batches.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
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

# tabulo_numerics_library(<target> [SOURCES ...] [LIBS ...]): Qt-free
# numerics (plain C++, Eigen, Boost.Math). Without sources it is an interface
# library, so callers may always link it.
function(tabulo_numerics_library target)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  if(L_SOURCES)
    add_library(${target} STATIC ${L_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC tabulo_numerics_shared Eigen3::Eigen Boost::headers ${L_LIBS})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE tabulo_numerics_shared Eigen3::Eigen Boost::headers ${L_LIBS})
  endif()
endfunction()

# tabulo_core_library(<target> [SOURCES ...] [LIBS ...]): a run layer (Qt Core
# at most: files, text tables, report and plot writers, run drivers).
function(tabulo_core_library target)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  if(L_SOURCES)
    add_library(${target} STATIC ${L_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC tabulo_core Qt6::Core ${L_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE tabulo_core Qt6::Core ${L_LIBS})
  endif()
endfunction()

# tabulo_module(<target> <OutputName> [PROGRAM]
#               [NUMERICS_LIBS ...] [CORE_LIBS ...] [UI_LIBS ...])
# A module folder as the project lays them out:
#   core/numerics/*.cpp  -> <target>_numerics  static, no Qt (NUMERICS_LIBS)
#   core/*.cpp           -> <target>_core      static, Qt Core at most (CORE_LIBS)
#   entry.cpp, ui/*.cpp  -> <target>           the documented shared library
#                                              lib<OutputName>.so (UI_LIBS)
#   tests/numerics/*.cpp -> <target>_numerics_tests  linking no Qt
#   tests/*.cpp          -> <target>_tests
#   tests/gl/*.cpp       -> <target>_gl_tests  on the X server (OpenGL)
# Each layer links the one below it. PROGRAM (the main program): ui/*.cpp
# become the static <target>_ui and main.cpp the executable <OutputName>.
# With TABULO_RUN_LAYERS_ONLY set (the sanitizer build of the readers) only
# the numerics and the run layer are made.
function(tabulo_module target output)
  cmake_parse_arguments(M "PROGRAM" "" "NUMERICS_LIBS;CORE_LIBS;UI_LIBS;LIBS" ${ARGN})
  if(M_LIBS OR M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tabulo_module(${target}): name the layer of every library "
                        "(NUMERICS_LIBS, CORE_LIBS, UI_LIBS); see docs/ARCHITECTURE.md")
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})

  # Headers are listed too, so moc finds a Q_OBJECT class that has no .cpp.
  file(GLOB numerics_sources CONFIGURE_DEPENDS ${dir}/core/numerics/*.cpp)
  file(GLOB numerics_headers CONFIGURE_DEPENDS ${dir}/core/numerics/*.h)
  if(numerics_sources)
    list(APPEND numerics_sources ${numerics_headers})
  endif()
  tabulo_numerics_library(${target}_numerics SOURCES ${numerics_sources} LIBS ${M_NUMERICS_LIBS})

  file(GLOB core_sources CONFIGURE_DEPENDS ${dir}/core/*.cpp)
  file(GLOB core_headers CONFIGURE_DEPENDS ${dir}/core/*.h)
  if(core_sources)
    list(APPEND core_sources ${core_headers})
  endif()
  tabulo_core_library(${target}_core SOURCES ${core_sources} LIBS ${target}_numerics ${M_CORE_LIBS})
  # The sanitizer build of the readers takes only the run layer of a folder
  # whose readers the fuzz harnesses drive.
  if(TABULO_RUN_LAYERS_ONLY)
    return()
  endif()

  file(GLOB ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  if(M_PROGRAM)
    set(window_layer ${target}_ui)
    add_library(${window_layer} STATIC ${ui_sources})
    target_include_directories(${window_layer} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${window_layer} PUBLIC ${target}_core tabulo_ui Qt6::Widgets ${M_UI_LIBS})
    add_executable(${output} main.cpp)
    target_link_libraries(${output} PRIVATE ${window_layer})
  else()
    set(window_layer ${target})
    add_library(${target} SHARED entry.cpp ${ui_sources})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${target}_core tabulo_ui Qt6::Widgets ${M_UI_LIBS})
  endif()

  file(GLOB numerics_tests CONFIGURE_DEPENDS ${dir}/tests/numerics/*.cpp)
  if(numerics_tests)
    tabulo_add_test(${target}_numerics_tests NUMERICS SOURCES ${numerics_tests} LIBS ${target}_numerics)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(tests)
    tabulo_add_test(${target}_tests SOURCES ${tests} LIBS ${window_layer})
  endif()
  file(GLOB gl_tests CONFIGURE_DEPENDS ${dir}/tests/gl/*.cpp)
  if(gl_tests)
    tabulo_add_test(${target}_gl_tests GL SOURCES ${gl_tests} LIBS ${window_layer})
  endif()
endfunction()

# The layer rule, checked when the build is configured: a run layer
# (*_core) never reaches Qt Gui or Widgets, numerics (*_numerics,
# *_numerics_tests, tabulo_numerics_shared) never reach Qt at all, through
# any chain of linked libraries.
function(_tabulo_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tabulo_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every target that `target` links, directly or through others (private
# links of our own libraries included: they are loaded with it).
function(_tabulo_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:x> and similar wrappers still name a linked target.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^(\\$<|::@)" OR link STREQUAL "")
        continue()
      endif()
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(tabulo_check_layers)
  _tabulo_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(faults "")
  foreach(target IN LISTS targets)
    if(target MATCHES "(_numerics|_numerics_tests|_numerics_shared)$")
      set(forbidden "^Qt6?::")
    elseif(target MATCHES "_core$")
      set(forbidden "^Qt6?::(Gui|Widgets|OpenGL|OpenGLWidgets|PrintSupport)$")
    else()
      continue()
    endif()
    _tabulo_link_closure(${target} closure)
    foreach(reached IN LISTS closure)
      if(reached MATCHES "${forbidden}")
        list(APPEND faults "${target} reaches ${reached}")
        break()
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layer rule broken (docs/ARCHITECTURE.md):\n  ${text}")
  endif()
endfunction()
