# The host's symbols the parts use, from the parts' undefined symbols and the host's libraries'
# definitions (nm), written as the two files the program is linked with: a dynamic list, the
# only symbols the program exports, and a linker script whose EXTERN makes the linker take each
# from the host's libraries even where the program itself does not call it. A file is rewritten
# only when its list changed, so the program is linked again only then.
#   cmake -DNM=nm "-DPARTS=a.so;b.so" "-DLIBRARIES=libx.a;liby.a" -DDYNAMIC_LIST=F -DLINKER_SCRIPT=F
#         -P cmake/PartImports.cmake
cmake_minimum_required(VERSION 3.25)

function(symbols_of variable)
  execute_process(COMMAND ${NM} --format=posix ${ARGN} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} ${ARGN} failed")
  endif()
  # posix format: "NAME TYPE [VALUE SIZE]" a line, with "archive[member]:" lines between.
  string(REGEX MATCHALL "(^|\n)[^ \n:]+ [A-Za-z]" lines "${listing}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n?([^ ]+) .*" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${variable} ${names} PARENT_SCOPE)
endfunction()

function(write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

symbols_of(imported -D --undefined-only ${PARTS})
symbols_of(defined --defined-only --extern-only ${LIBRARIES})
set(used)
foreach(name IN LISTS imported)
  if(name IN_LIST defined)
    list(APPEND used ${name})
  endif()
endforeach()
list(SORT used)
if(NOT used)
  message(FATAL_ERROR "the parts ${PARTS} use none of the host's symbols: nm read them wrong")
endif()

set(list_text "/* The host's symbols the parts use: the only ones the program exports. */\n{\n")
set(script_text "/* The host's symbols the parts use, taken from the host's libraries. */\n")
foreach(name IN LISTS used)
  string(APPEND list_text "  \"${name}\";\n")
  string(APPEND script_text "EXTERN(${name})\n")
endforeach()
string(APPEND list_text "};\n")
write_if_changed(${DYNAMIC_LIST} "${list_text}")
write_if_changed(${LINKER_SCRIPT} "${script_text}")
