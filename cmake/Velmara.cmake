# Helpers that keep the per-folder CMake files short and alike.

# A core library: plain C++ that must build and test without Qt. The guard runs
# at build time over every source of the library, so a stray Qt include fails
# the build instead of slipping through because some include path happens to
# reach the Qt headers.
function(velmara_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PUBLIC velmara_options ${ARG_LINKS})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.noqt.stamp)
  set(headers)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(dir ${abs} DIRECTORY)
    file(GLOB h CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND headers ${h})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(files ${ARG_SOURCES} ${headers})
  string(REPLACE ";" "|" files "${files}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSTAMP=${stamp} "-DFILES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoQt.cmake
    DEPENDS ${ARG_SOURCES} ${headers} ${PROJECT_SOURCE_DIR}/cmake/CheckNoQt.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Checking that ${name} includes no Qt header"
    VERBATIM)
  add_custom_target(${name}_noqt DEPENDS ${stamp})
  add_dependencies(${name} ${name}_noqt)
endfunction()

# Code that differs by platform sits in a pair of files, X_posix.cpp and
# X_win.cpp (X_posix_test.cpp and X_win_test.cpp for tests), behind one
# header; of the files in `var` only those of the platform built for stay.
# What only Linux tells sits in X_linux.cpp, which there takes the place of
# X_posix.cpp.
function(velmara_platform_files var)
  if(WIN32)
    list(FILTER ${var} EXCLUDE REGEX "_(posix|linux)(_test)?\\.cpp$")
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(FILTER ${var} EXCLUDE REGEX "_win(_test)?\\.cpp$")
    set(linux ${${var}})
    list(FILTER linux INCLUDE REGEX "_linux(_test)?\\.cpp$")
    foreach(file IN LISTS linux)
      string(REGEX REPLACE "_linux((_test)?\\.cpp)$" "_posix\\1" posix "${file}")
      list(REMOVE_ITEM ${var} "${posix}")
    endforeach()
  else()
    list(FILTER ${var} EXCLUDE REGEX "_(win|linux)(_test)?\\.cpp$")
  endif()
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# A test kit: the sources of a tests/ folder (`dir`) that are no suite (those
# not matching `suites`), the doubles and stand-ins its suites share, as the
# library `name` that only tests and benchmarks link, so that no program
# carries them. `var` names the library, or is empty when the folder has no
# such source.
function(velmara_test_kit var name dir suites)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER src EXCLUDE REGEX "${suites}")
  velmara_platform_files(src)
  if(NOT src)
    set(${var} "" PARENT_SCOPE)
    return()
  endif()
  add_library(${name} STATIC ${src})
  target_link_libraries(${name} PUBLIC velmara_options ${ARG_LINKS})
  set(${var} ${name} PARENT_SCOPE)
endfunction()

# The one way a test finds its data: the folder `dir` reaches the sources of
# `target` as VELMARA_TEST_FIXTURES, which common/tests/Fixtures.h reads. A
# test cannot find it from __FILE__: with ccache's base_dir the compiler sees
# relative paths, and a test runs from another folder than the one it was
# compiled in.
function(velmara_test_fixtures target scope dir)
  target_compile_definitions(${target} ${scope} VELMARA_TEST_FIXTURES="${dir}")
endfunction()

# Every test ends: a hung one is stopped after its TIMEOUT in seconds, which
# a suite that runs long sets well above its own run time. The default leaves
# ample room for a GoogleTest case, a Qt Test class, or a cross-built suite
# with its Wine start-up, on a machine busy with other builds.
set(VELMARA_TEST_TIMEOUT 120)

# A GoogleTest executable whose cases ctest lists one by one. A cross-built
# one runs under Wine (the toolchain's emulator) as one test per suite: each
# Wine start costs a good part of a second, and listing the cases would run
# every suite under Wine at build time.
function(velmara_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${VELMARA_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmara_options GTest::gtest GTest::gtest_main GTest::gmock ${ARG_LINKS})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "VELMARA_WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# One Qt Test executable per file: each file is one test case class.
function(velmara_qtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${VELMARA_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmara_options Qt6::Test ${ARG_LINKS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A Google Benchmark; built with the rest, run by hand (figures in the README).
function(velmara_benchmark name)
  if(NOT VELMARA_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmara_options benchmark::benchmark benchmark::benchmark_main ${ARG_LINKS})
endfunction()

# A subsystem folder laid out as core/ (plain C++), qt/ (the Qt shell), tests/
# (*_test.cpp with GoogleTest against the core, qt/*_qtest.cpp with Qt Test
# against the shell, one executable each) and bench/ (*.cpp benchmarks).
# Sources are picked up by pattern so adding a file needs no edit here.
#
# win/ holds plain C++ over the Windows API, built only for Windows as the
# library WIN (on top of the core), with its GoogleTest suite in
# win/tests/*_test.cpp. Without Qt (the cross build) the qt/ library, its Qt
# Test suites and the benchmarks are left out. TEST_LINKS go to every test and
# benchmark, QT_TEST_LINKS only to those of the Qt shell; so do common's test
# kit and the folder's own (velmara_test_kit over tests/, and over tests/qt/
# for the shell's).
#
# The files in tests/fixtures/ (or in the folder FIXTURES names) reach the
# tests and benchmarks through velmara_test_fixtures.
function(velmara_subsystem)
  cmake_parse_arguments(ARG "" "CORE;QT;WIN;FIXTURES" "CORE_LINKS;QT_LINKS;WIN_LINKS;TEST_LINKS;QT_TEST_LINKS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(sub ${dir} NAME)
  if(NOT ARG_FIXTURES)
    set(ARG_FIXTURES tests/fixtures)
  endif()
  if(IS_DIRECTORY ${dir}/${ARG_FIXTURES})
    add_library(${sub}_test_fixtures INTERFACE)
    velmara_test_fixtures(${sub}_test_fixtures INTERFACE ${dir}/${ARG_FIXTURES})
    list(APPEND ARG_TEST_LINKS ${sub}_test_fixtures)
  endif()
  file(GLOB core_src CONFIGURE_DEPENDS ${dir}/core/*.cpp)
  velmara_platform_files(core_src)
  if(ARG_CORE AND core_src)
    velmara_core_library(${ARG_CORE} SOURCES ${core_src} LINKS common ${ARG_CORE_LINKS})
  endif()
  set(kit)
  if(TARGET ${ARG_CORE})
    velmara_test_kit(kit ${sub}_test_kit ${dir}/tests "_test\\.cpp$" LINKS ${ARG_CORE} common_test_kit)
    list(APPEND ARG_TEST_LINKS ${kit})
  endif()
  list(APPEND ARG_TEST_LINKS common_test_kit)
  file(GLOB win_src CONFIGURE_DEPENDS ${dir}/win/*.cpp)
  if(WIN32 AND ARG_WIN AND win_src)
    velmara_core_library(${ARG_WIN} SOURCES ${win_src} LINKS common ${ARG_CORE} ${ARG_WIN_LINKS})
    file(GLOB win_tests CONFIGURE_DEPENDS ${dir}/win/tests/*_test.cpp)
    if(win_tests)
      velmara_gtest(${sub}_win_tests SOURCES ${win_tests} LINKS ${ARG_WIN} ${ARG_TEST_LINKS})
    endif()
  endif()
  file(GLOB unit_tests CONFIGURE_DEPENDS ${dir}/tests/*_test.cpp ${dir}/tests/*.h)
  velmara_platform_files(unit_tests)
  if(unit_tests AND TARGET ${ARG_CORE})
    velmara_gtest(${sub}_tests SOURCES ${unit_tests} LINKS ${ARG_CORE} ${ARG_TEST_LINKS})
  endif()
  if(NOT VELMARA_WITH_QT)
    return()
  endif()
  file(GLOB qt_src CONFIGURE_DEPENDS ${dir}/qt/*.cpp ${dir}/qt/*.h ${dir}/qt/*.qrc)
  velmara_platform_files(qt_src)
  if(ARG_QT AND qt_src)
    add_library(${ARG_QT} STATIC ${qt_src})
    target_link_libraries(${ARG_QT} PUBLIC velmara_options common_qt ${ARG_QT_LINKS})
    if(TARGET ${ARG_CORE})
      target_link_libraries(${ARG_QT} PUBLIC ${ARG_CORE})
    endif()
  endif()
  if(TARGET ${ARG_QT})
    velmara_test_kit(qt_kit ${sub}_qt_test_kit ${dir}/tests/qt "_qtest\\.cpp$"
      LINKS ${ARG_QT} ${kit} common_test_kit)
    list(APPEND ARG_QT_TEST_LINKS ${qt_kit})
  endif()
  file(GLOB qt_tests CONFIGURE_DEPENDS ${dir}/tests/qt/*_qtest.cpp)
  if(UNIX)
    # What only a POSIX system can stage (another local user, a FIFO) is
    # tried in tests/qt/unix/.
    file(GLOB unix_qt_tests CONFIGURE_DEPENDS ${dir}/tests/qt/unix/*_qtest.cpp)
    list(APPEND qt_tests ${unix_qt_tests})
  endif()
  foreach(t IN LISTS qt_tests)
    get_filename_component(n ${t} NAME_WE)
    velmara_qtest(${sub}_${n} SOURCES ${t} LINKS ${ARG_QT} ${ARG_TEST_LINKS} ${ARG_QT_TEST_LINKS})
  endforeach()
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/bench/*.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(n ${b} NAME_WE)
    set(links ${ARG_CORE})
    if(ARG_QT AND TARGET ${ARG_QT})
      set(links ${ARG_QT})
    endif()
    velmara_benchmark(${sub}_${n} SOURCES ${b} LINKS ${links} ${ARG_TEST_LINKS} ${ARG_QT_TEST_LINKS})
  endforeach()
endfunction()
