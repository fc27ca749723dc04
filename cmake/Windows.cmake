# The 32-bit Windows build: Tolvane.dll from the same sources, with the Win32
# side of the platform layer, SQLite's amalgamation compiled in, and the
# shared GCC run time beside it.  Included by the top-level CMakeLists.txt
# when cross-building with cmake/mingw-i686.cmake.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "The Windows library is 32-bit: use cmake/mingw-i686.cmake")
endif()

# Every program and the library in one folder, as a host ships them, so the
# library and the run time are found beside each program.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Doubles are computed as doubles, as on x86-64: the x87 unit's extended
# precision would make the same date-time compare and round differently
# depending on whether a value was kept in a register.  Every processor that
# runs a current Windows has SSE2.
add_compile_options(-msse2 -mfpmath=sse)

# C++ exceptions cross between the library and its host only when both use
# the shared GCC run time.
add_link_options(-shared-libgcc)

# SQLite's amalgamation, fetched and checked by scripts/fetch-sqlite.
set(TOLVANE_SQLITE_DIR ${CMAKE_SOURCE_DIR}/.deps/sqlite-amalgamation CACHE PATH
  "Folder of SQLite's amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${TOLVANE_SQLITE_DIR}/sqlite3.c OR NOT EXISTS ${TOLVANE_SQLITE_DIR}/sqlite3.h)
  message(FATAL_ERROR "No SQLite amalgamation in ${TOLVANE_SQLITE_DIR}: run scripts/fetch-sqlite")
endif()
add_library(tolvane_sqlite OBJECT ${TOLVANE_SQLITE_DIR}/sqlite3.c)
target_include_directories(tolvane_sqlite SYSTEM INTERFACE ${TOLVANE_SQLITE_DIR})
# SQLite's own code is not ours to keep free of warnings, nor to debug; its
# debugging information would only slow every clean build.
target_compile_options(tolvane_sqlite PRIVATE -w -g0)
# The options that change what SQL means are those of Debian's build, which
# the Linux library uses: double-quoted texts stay string literals, for one.
target_compile_definitions(tolvane_sqlite PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_MAX_VARIABLE_NUMBER=250000 SQLITE_DEFAULT_FILE_FORMAT=4
  SQLITE_SECURE_DELETE SQLITE_ENABLE_COLUMN_METADATA)

find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND)
  # Header-only: the system's headers serve the cross build as they are.
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  find_path(TOLVANE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(TOLVANE_NLOHMANN_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-include)
  file(MAKE_DIRECTORY ${TOLVANE_NLOHMANN_INCLUDE})
  file(CREATE_LINK ${TOLVANE_NLOHMANN_DIR}/nlohmann ${TOLVANE_NLOHMANN_INCLUDE}/nlohmann SYMBOLIC)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${TOLVANE_NLOHMANN_INCLUDE})
endif()

file(GLOB_RECURSE TOLVANE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Src/*.cpp)
list(FILTER TOLVANE_SOURCES EXCLUDE REGEX "/Src/platform/posix/")
add_library(tolvane_objects OBJECT ${TOLVANE_SOURCES})
target_include_directories(tolvane_objects PUBLIC ${CMAKE_SOURCE_DIR}/Src)
# The library's own build exports what Tolvane.h declares; hosts import it.
# Public, so that the unit tests, which link the core, define them as well.
target_compile_definitions(tolvane_objects PUBLIC TOLVANE_EXPORTS)
target_link_libraries(tolvane_objects PUBLIC tolvane_sqlite nlohmann_json::nlohmann_json)
set(TOLVANE_SYSTEM_LIBRARIES ole32 user32 gdi32 kernel32)

# All code, for the unit tests.
add_library(tolvane_core STATIC $<TARGET_OBJECTS:tolvane_objects> $<TARGET_OBJECTS:tolvane_sqlite>)
target_link_libraries(tolvane_core PUBLIC tolvane_objects ${TOLVANE_SYSTEM_LIBRARIES})

# The export names come from Tolvane.h, the one list of exports: every
# function it declares with TOLVANE_API, under its plain name.
include(${CMAKE_SOURCE_DIR}/cmake/ExportsDef.cmake)
tolvane_write_def(${CMAKE_SOURCE_DIR}/Src/runtime/Tolvane.h ${CMAKE_BINARY_DIR}/Tolvane.def)

# The library that hosts load.  Stdcall exports keep their plain names (no
# "@N").
add_library(tolvane SHARED $<TARGET_OBJECTS:tolvane_objects> $<TARGET_OBJECTS:tolvane_sqlite>
  ${CMAKE_BINARY_DIR}/Tolvane.def)
# The linker's own import library, of plain names only, stays out of the way.
set_target_properties(tolvane PROPERTIES OUTPUT_NAME Tolvane PREFIX ""
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linker-import)
target_link_libraries(tolvane PRIVATE ${TOLVANE_SYSTEM_LIBRARIES})
target_link_options(tolvane PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup -Wl,--no-undefined)
# The import libraries, for hosts that link the library by its declarations
# instead of resolving it by name: Tolvane.dll.a for GNU ld, Tolvane.lib for
# Microsoft's linker and lld-link.  The linker's own would only know the
# plain names.
find_program(TOLVANE_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool PATHS /usr/lib/llvm-14/bin REQUIRED)
set(TOLVANE_IMPORT_LIBRARY ${CMAKE_BINARY_DIR}/lib/Tolvane.dll.a)
set(TOLVANE_MSVC_IMPORT_LIBRARY ${CMAKE_BINARY_DIR}/lib/Tolvane.lib)
add_custom_command(TARGET tolvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DDEF=${CMAKE_BINARY_DIR}/Tolvane.def
    -DLLVM_DLLTOOL=${TOLVANE_LLVM_DLLTOOL}
    "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:tolvane_objects>,|>" -DOUTPUT=${TOLVANE_IMPORT_LIBRARY}
    -DMSVC_OUTPUT=${TOLVANE_MSVC_IMPORT_LIBRARY}
    -P ${CMAKE_SOURCE_DIR}/cmake/ImportLibrary.cmake
  BYPRODUCTS ${TOLVANE_IMPORT_LIBRARY} ${TOLVANE_MSVC_IMPORT_LIBRARY}
  VERBATIM)

# The shared GCC run time, shipped beside the library and placed beside every
# program of the build.
set(TOLVANE_RUNTIME_DLLS)
foreach(dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path ${path} REALPATH)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "The compiler's run time lacks ${dll}")
  endif()
  list(APPEND TOLVANE_RUNTIME_DLLS ${path})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
file(COPY ${TOLVANE_RUNTIME_DLLS} DESTINATION ${CMAKE_BINARY_DIR}/bin)

add_subdirectory(tools)

enable_testing()
add_subdirectory(tests)

install(FILES ${CMAKE_SOURCE_DIR}/Src/runtime/Tolvane.h DESTINATION include)
install(TARGETS tolvane RUNTIME DESTINATION bin)
install(FILES ${TOLVANE_IMPORT_LIBRARY} ${TOLVANE_MSVC_IMPORT_LIBRARY} DESTINATION lib)
install(FILES ${TOLVANE_RUNTIME_DLLS} DESTINATION bin)
