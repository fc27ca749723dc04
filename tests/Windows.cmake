# The tests of the Windows build: the same unit and host tests, built with
# the cross compiler against GoogleTest built from its sources, and run under
# Wine (CMAKE_CROSSCOMPILING_EMULATOR).  Tests are discovered when ctest
# runs, so the build itself needs no Wine.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(TOLVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
add_subdirectory(${TOLVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own code is not ours to keep free of warnings.
foreach(target gtest gtest_main)
  target_compile_options(${target} PRIVATE -w)
endforeach()
include(GoogleTest)

# Unit tests link the static core.
file(GLOB TOLVANE_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cpp)
# Every test program of this build waits for its threads' starts before it ends.
set(TOLVANE_WINDOWS_TEST_EXIT ${CMAKE_CURRENT_SOURCE_DIR}/windows/ThreadStartsBeforeExit.cpp)
add_executable(tolvane_unit_tests ${TOLVANE_UNIT_TESTS} ${CMAKE_SOURCE_DIR}/tools/PrinterSimulator.cpp
  ${TOLVANE_WINDOWS_TEST_EXIT})
target_link_libraries(tolvane_unit_tests PRIVATE tolvane_core gtest gtest_main ws2_32)
target_include_directories(tolvane_unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/Src/runtime)
# The named-mutex tests start it as the second process, where POSIX forks.
add_executable(tolvane_mutex_child ${CMAKE_CURRENT_SOURCE_DIR}/probe/NamedMutexChild.cpp)
target_include_directories(tolvane_mutex_child PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tolvane_mutex_child PRIVATE tolvane_core)
target_compile_definitions(tolvane_unit_tests PRIVATE
  TOLVANE_MUTEX_CHILD_PATH="$<TARGET_FILE_NAME:tolvane_mutex_child>")
add_dependencies(tolvane_unit_tests tolvane_mutex_child)
gtest_discover_tests(tolvane_unit_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)

# Host tests load Tolvane.dll with LoadLibraryW and call the exports by name.
# They link SQLite's amalgamation to read the database copies.
file(GLOB TOLVANE_HOST_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp)
# POSIX only: it recovers half-made shared-memory objects; a Windows named mutex is never half-made.
list(FILTER TOLVANE_HOST_TESTS EXCLUDE REGEX "/HalfMadeMutexHostTest\\.cpp$")
add_executable(tolvane_host_tests ${TOLVANE_HOST_TESTS} $<TARGET_OBJECTS:tolvane_sqlite>
  ${TOLVANE_WINDOWS_TEST_EXIT})
target_link_libraries(tolvane_host_tests PRIVATE tolvane_tools tolvane_sqlite gtest gtest_main ws2_32)
target_include_directories(tolvane_host_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(tolvane_host_tests PRIVATE
  TOLVANE_SAMPLE_HOST_PATH="$<TARGET_FILE_NAME:tolvane_sample_host>")
add_dependencies(tolvane_host_tests tolvane_sample_host tolvane_refusing_inserts)
gtest_discover_tests(tolvane_host_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)

# The tests that make SQLite refuse inserts load this variant of the library
# in place of Tolvane.dll, since the library's SQLite is compiled in, out of
# the host's reach: the very same objects, plus the exports of
# variant/RefusingInserts.cpp that set the refusal up inside.  It is never
# installed; Tolvane.dll itself has no such export.
tolvane_write_def(${CMAKE_SOURCE_DIR}/Src/runtime/Tolvane.h ${CMAKE_BINARY_DIR}/TolvaneRefusingInserts.def
  TolvaneRefusingInserts.dll TolvaneTest_RefuseInserts TolvaneTest_RefusedInserts TolvaneTest_EndRefusals)
add_library(tolvane_refusing_inserts SHARED $<TARGET_OBJECTS:tolvane_objects> $<TARGET_OBJECTS:tolvane_sqlite>
  ${CMAKE_CURRENT_SOURCE_DIR}/variant/RefusingInserts.cpp ${CMAKE_BINARY_DIR}/TolvaneRefusingInserts.def)
set_target_properties(tolvane_refusing_inserts PROPERTIES OUTPUT_NAME TolvaneRefusingInserts PREFIX ""
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linker-import)
target_include_directories(tolvane_refusing_inserts PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/Src/runtime)
target_link_libraries(tolvane_refusing_inserts PRIVATE tolvane_sqlite ${TOLVANE_SYSTEM_LIBRARIES})
target_link_options(tolvane_refusing_inserts PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup -Wl,--no-undefined)

# A host that links the import library instead of resolving the exports.
add_executable(tolvane_import_host ${CMAKE_CURRENT_SOURCE_DIR}/probe/ImportLibraryHost.cpp)
target_include_directories(tolvane_import_host PRIVATE ${CMAKE_SOURCE_DIR}/Src/runtime)
add_dependencies(tolvane_import_host tolvane)
target_link_libraries(tolvane_import_host PRIVATE ${TOLVANE_IMPORT_LIBRARY})
add_test(NAME ImportLibraryHost.LinksEveryCallByItsDeclaration COMMAND tolvane_import_host)

# A host that unloads the library without CmdsUnInit and goes on: once right
# after CmdsInit, once while a font download runs.  Its exit status tells.
add_executable(tolvane_unload_probe ${CMAKE_CURRENT_SOURCE_DIR}/probe/UnloadProbe.cpp)
target_link_libraries(tolvane_unload_probe PRIVATE tolvane_tools)
add_test(NAME UnloadWithoutUnInit.AfterCmdsInit COMMAND tolvane_unload_probe idle)
add_test(NAME UnloadWithoutUnInit.DuringAFontDownload COMMAND tolvane_unload_probe download)
set_tests_properties(UnloadWithoutUnInit.AfterCmdsInit UnloadWithoutUnInit.DuringAFontDownload
  PROPERTIES TIMEOUT 120)
