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
# POSIX only: file names that are bytes, as for the host tests below.
list(FILTER TOLVANE_UNIT_TESTS EXCLUDE REGEX "/InvalidFileNameTest\\.cpp$")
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

# Host tests load Tolvane.dll with LoadLibraryW and call the exports by name.
# They link SQLite's amalgamation to read the database copies.
file(GLOB TOLVANE_HOST_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp)
# POSIX only: half-made shared-memory objects (a Windows named mutex is never
# half-made); hosts that end or fork, and threads that the system ends inside
# a callback, in a /dev/shm of their own (the Windows ending host is
# tests/chost's); file names that are bytes (the wide file functions of
# Windows take every UTF-16 name as it stands).
list(FILTER TOLVANE_HOST_TESTS EXCLUDE REGEX
  "/(HalfMadeMutex|HostEnd|ThreadEndInCallback|RaisingEvent|InvalidFileName)HostTest\\.cpp$")
add_executable(tolvane_host_tests ${TOLVANE_HOST_TESTS} $<TARGET_OBJECTS:tolvane_sqlite>
  ${TOLVANE_WINDOWS_TEST_EXIT})
target_link_libraries(tolvane_host_tests PRIVATE tolvane_tools tolvane_sqlite gtest gtest_main ws2_32)
target_include_directories(tolvane_host_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(tolvane_host_tests PRIVATE
  TOLVANE_SAMPLE_HOST_PATH="$<TARGET_FILE_NAME:tolvane_sample_host>")
add_dependencies(tolvane_host_tests tolvane_sample_host tolvane_refusing_inserts)

# The test of the user's proxy sets the user's Internet settings of the
# run's one Wine prefix for a moment: the tests that ask a web service (by
# GoogleTest filter) hold one lock with it, so that none of them ever meets
# that setting.
set(TOLVANE_WEB_TESTS_unit "HttpClient.*:FirmwareQuery.*:UserProxyQuery.*")
set(TOLVANE_WEB_TESTS_host "FirmwareHostTest.*:*FirmwareFailureHostTest.*")
foreach(kind unit host)
  gtest_discover_tests(tolvane_${kind}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_FILTER "-${TOLVANE_WEB_TESTS_${kind}}")
  gtest_discover_tests(tolvane_${kind}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_FILTER "${TOLVANE_WEB_TESTS_${kind}}" PROPERTIES RESOURCE_LOCK user-internet-settings)
endforeach()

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

# The C hosts (tests/chost): the library as hosts that are not C++ programs
# of GCC's run time use it, catching its failures as structured exceptions
# and failing in their callbacks by raising them.  Each is built twice: by
# mingw-w64's GCC as a C program, and for the MSVC ABI by clang and lld-link
# against Tolvane.lib with no C run time, standing in for MSVC, Delphi and
# .NET hosts.  tolvane_c_host links the library; tolvane_c_unload_host loads
# and unloads it.
set(TOLVANE_CHOST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/chost)
add_library(tolvane_header_as_c OBJECT ${TOLVANE_CHOST_DIR}/HeaderAsC.c)
set_target_properties(tolvane_header_as_c PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
target_compile_options(tolvane_header_as_c PRIVATE -pedantic-errors)
target_include_directories(tolvane_header_as_c PRIVATE ${CMAKE_SOURCE_DIR}/Src/runtime)
set(TOLVANE_CHOST_COMMON ${TOLVANE_CHOST_DIR}/HostChecks.c ${TOLVANE_CHOST_DIR}/HostPrinter.c)
add_executable(tolvane_c_host ${TOLVANE_CHOST_DIR}/CHost.c ${TOLVANE_CHOST_COMMON}
  ${TOLVANE_CHOST_DIR}/HostCatchMingw.c)
add_executable(tolvane_c_unload_host ${TOLVANE_CHOST_DIR}/CUnloadHost.c ${TOLVANE_CHOST_COMMON})
foreach(host tolvane_c_host tolvane_c_unload_host)
  set_target_properties(${host} PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
  target_include_directories(${host} PRIVATE ${CMAKE_SOURCE_DIR}/Src/runtime)
endforeach()
add_dependencies(tolvane_c_host tolvane)
add_dependencies(tolvane_c_unload_host tolvane)
target_link_libraries(tolvane_c_host PRIVATE ${TOLVANE_IMPORT_LIBRARY})

find_program(TOLVANE_CLANG NAMES clang-14 clang PATHS /usr/lib/llvm-14/bin REQUIRED)
find_program(TOLVANE_LLD_LINK NAMES lld-link-14 lld-link PATHS /usr/lib/llvm-14/bin REQUIRED)
set(TOLVANE_MINGW_LIBS /usr/${TOLVANE_MINGW_TRIPLE}/lib)
set(TOLVANE_MSVC_OBJECTS ${CMAKE_BINARY_DIR}/msvc-host)
file(MAKE_DIRECTORY ${TOLVANE_MSVC_OBJECTS})
# C99 without extensions but for __try, warnings as errors: Tolvane.h as a C
# compiler that is not GCC reads it.
set(TOLVANE_MSVC_CFLAGS --target=i686-pc-windows-msvc -ffreestanding -std=c99 -O1 -Wall -Wextra
  -pedantic -Werror -Wno-language-extension-token -I${CMAKE_SOURCE_DIR}/Src/runtime)
foreach(source CHost CUnloadHost HostChecks HostPrinter HostCatchMsvc)
  set(object ${TOLVANE_MSVC_OBJECTS}/${source}.obj)
  add_custom_command(OUTPUT ${object}
    COMMAND ${TOLVANE_CLANG} ${TOLVANE_MSVC_CFLAGS} -c ${TOLVANE_CHOST_DIR}/${source}.c -o ${object}
    DEPENDS ${TOLVANE_CHOST_DIR}/${source}.c ${TOLVANE_CHOST_DIR}/HostWin32.h
      ${TOLVANE_CHOST_DIR}/HostCatch.h ${TOLVANE_CHOST_DIR}/HostChecks.h
      ${TOLVANE_CHOST_DIR}/HostPrinter.h ${CMAKE_SOURCE_DIR}/Src/runtime/Tolvane.h
    VERBATIM)
  set(TOLVANE_MSVC_${source} ${object})
endforeach()
# And Tolvane.h as C++ by a compiler other than GCC.
set(TOLVANE_MSVC_HEADER_CHECK ${TOLVANE_MSVC_OBJECTS}/HeaderAsCxx.obj)
add_custom_command(OUTPUT ${TOLVANE_MSVC_HEADER_CHECK}
  COMMAND ${TOLVANE_CLANG} --target=i686-pc-windows-msvc -ffreestanding -x c++ -std=c++17 -Wall
    -Wextra -pedantic -Werror -I${CMAKE_SOURCE_DIR}/Src/runtime -c ${TOLVANE_CHOST_DIR}/HeaderAsCxx.cpp
    -o ${TOLVANE_MSVC_HEADER_CHECK}
  DEPENDS ${TOLVANE_CHOST_DIR}/HeaderAsCxx.cpp ${CMAKE_SOURCE_DIR}/Src/runtime/Tolvane.h
  VERBATIM)
set(TOLVANE_MSVC_LINK /nologo /entry:HostEntry /subsystem:console /nodefaultlib /safeseh:no
  ${TOLVANE_MINGW_LIBS}/libkernel32.a ${TOLVANE_MINGW_LIBS}/libuser32.a
  # For the compiler's structured-exception handler, _except_handler3.
  ${TOLVANE_MINGW_LIBS}/libmsvcrt.a)
set(TOLVANE_MSVC_HOST ${CMAKE_BINARY_DIR}/bin/tolvane_msvc_host.exe)
set(TOLVANE_MSVC_UNLOAD_HOST ${CMAKE_BINARY_DIR}/bin/tolvane_msvc_unload_host.exe)
add_custom_command(OUTPUT ${TOLVANE_MSVC_HOST}
  COMMAND ${TOLVANE_LLD_LINK} ${TOLVANE_MSVC_CHost} ${TOLVANE_MSVC_HostChecks}
    ${TOLVANE_MSVC_HostPrinter} ${TOLVANE_MSVC_HostCatchMsvc} ${TOLVANE_MSVC_IMPORT_LIBRARY}
    ${TOLVANE_MSVC_LINK} /out:${TOLVANE_MSVC_HOST}
  DEPENDS ${TOLVANE_MSVC_CHost} ${TOLVANE_MSVC_HostChecks} ${TOLVANE_MSVC_HostPrinter}
    ${TOLVANE_MSVC_HostCatchMsvc} tolvane
  VERBATIM)
add_custom_command(OUTPUT ${TOLVANE_MSVC_UNLOAD_HOST}
  COMMAND ${TOLVANE_LLD_LINK} ${TOLVANE_MSVC_CUnloadHost} ${TOLVANE_MSVC_HostChecks}
    ${TOLVANE_MSVC_HostPrinter} ${TOLVANE_MSVC_LINK} /out:${TOLVANE_MSVC_UNLOAD_HOST}
  DEPENDS ${TOLVANE_MSVC_CUnloadHost} ${TOLVANE_MSVC_HostChecks} ${TOLVANE_MSVC_HostPrinter}
  VERBATIM)
add_custom_target(tolvane_msvc_hosts ALL
  DEPENDS ${TOLVANE_MSVC_HOST} ${TOLVANE_MSVC_UNLOAD_HOST} ${TOLVANE_MSVC_HEADER_CHECK})

foreach(scenario failures main raising heap)
  add_test(NAME CHost.Mingw.${scenario} COMMAND tolvane_c_host ${scenario})
  add_test(NAME CHost.Msvc.${scenario} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${TOLVANE_MSVC_HOST}
    ${scenario})
endforeach()
foreach(scenario unload unload-download)
  add_test(NAME CHost.Mingw.${scenario} COMMAND tolvane_c_unload_host ${scenario})
  add_test(NAME CHost.Msvc.${scenario} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR}
    ${TOLVANE_MSVC_UNLOAD_HOST} ${scenario})
endforeach()

# Hosts that end inside their event callback, each followed by a host that
# must take the abandoned event mutex over: tests/probe drives the C hosts
# of both builds.  The first holds the event mutex of the run's wineserver
# until it ends, and a fault could make that long: nothing else of the run
# runs meanwhile.
add_executable(tolvane_event_end_probe ${CMAKE_CURRENT_SOURCE_DIR}/probe/EventCallbackEndProbe.cpp)
target_include_directories(tolvane_event_end_probe PRIVATE ${CMAKE_SOURCE_DIR}/tools)
add_dependencies(tolvane_event_end_probe tolvane_c_host tolvane_msvc_hosts)
add_test(NAME EndInsideTheEventCallback.TheNextHostTakesTheEventMutexOver
  COMMAND tolvane_event_end_probe tolvane_msvc_host.exe tolvane_c_host.exe)
set_tests_properties(EndInsideTheEventCallback.TheNextHostTakesTheEventMutexOver PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 600)

# A host that unloads the library without CmdsUnInit and goes on: once right
# after CmdsInit, once while a font download runs.  Its exit status tells.
add_executable(tolvane_unload_probe ${CMAKE_CURRENT_SOURCE_DIR}/probe/UnloadProbe.cpp)
target_link_libraries(tolvane_unload_probe PRIVATE tolvane_tools)
add_test(NAME UnloadWithoutUnInit.AfterCmdsInit COMMAND tolvane_unload_probe idle)
add_test(NAME UnloadWithoutUnInit.DuringAFontDownload COMMAND tolvane_unload_probe download)
set_tests_properties(UnloadWithoutUnInit.AfterCmdsInit UnloadWithoutUnInit.DuringAFontDownload
  PROPERTIES TIMEOUT 120)
