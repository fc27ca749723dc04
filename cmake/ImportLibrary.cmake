# Writes the import libraries of Tolvane.dll for hosts that link it instead
# of loading it: the DLL exports plain names, while a compiler calls a
# stdcall function by its decorated one (_CmdsInit@0), so each library maps
# every decorated name to its export.  The decorations are read from the
# objects.  Tolvane.dll.a is GNU ld's; Tolvane.lib, of the same list, is the
# form Microsoft's linker reads.
#
#   cmake -DNM=... -DDLLTOOL=... -DLLVM_DLLTOOL=... -DDEF=Tolvane.def
#         -DOBJECTS=a.obj|b.obj -DOUTPUT=Tolvane.dll.a -DMSVC_OUTPUT=Tolvane.lib
#         -P ImportLibrary.cmake
file(STRINGS ${DEF} lines)
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([A-Za-z_][A-Za-z_0-9]*)$")
    list(APPEND names ${CMAKE_MATCH_1})
  endif()
endforeach()

string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND ${NM} --defined-only ${objects} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on the library's objects")
endif()

set(text "LIBRARY Tolvane.dll\nEXPORTS\n")
foreach(name IN LISTS names)
  string(REGEX MATCH " T _${name}(@[0-9]+)\n" found "${symbols}")
  if(NOT found)
    message(FATAL_ERROR "No stdcall definition of ${name} in the library's objects")
  endif()
  string(APPEND text "  ${name}${CMAKE_MATCH_1}\n")
endforeach()
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/Tolvane-decorated.def "${text}")
# --kill-at: each decorated name imports the export of the plain name.
execute_process(COMMAND ${DLLTOOL} --kill-at --def ${folder}/Tolvane-decorated.def --dllname Tolvane.dll
  --output-lib ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dlltool could not write ${OUTPUT}")
endif()
# -k: each decorated name imports the export of its undecorated name.
execute_process(COMMAND ${LLVM_DLLTOOL} -m i386 -k -D Tolvane.dll -d ${folder}/Tolvane-decorated.def
  -l ${MSVC_OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "llvm-dlltool could not write ${MSVC_OUTPUT}")
endif()
