cmake_minimum_required(VERSION 3.25)
# Walks the include graph of the sources below each folder of FOLDERS
# (relative to ROOT; a ;-list) through the project's own headers, and
# reports every file on the way that includes a windowing header: a Qt
# header, the platform's window, control, dialog, menu, shell or testing
# API, the shell's own files, or anything from a ui/ folder, app/ or the
# tests' application and shell fixtures.
#   EXPECT=clean       no file reaches one (the windowless floors)
#   EXPECT=violations  some file does (the check's own check)
# cmake -DROOT=... -DFOLDERS=cli;search/engine -DEXPECT=clean -P windowless_includes.cmake
set(windowing_headers
    "^Q[A-Za-z]*$" "^Qt[A-Za-z]*/"
    "^platform/(window_api|controls|dialogs|menus|shell_api|testing)\\.h$" "^platform/shell/"
    "(^|/)ui/" "^app/" "^tests/support/(app_fixture|shell_fixture)\\.h$")
if(NOT ROOT OR NOT FOLDERS OR NOT EXPECT MATCHES "^(clean|violations)$")
  message(FATAL_ERROR
          "usage: -DROOT=dir -DFOLDERS=a;b -DEXPECT=clean|violations -P windowless_includes.cmake")
endif()

set(pending "")
foreach(folder IN LISTS FOLDERS)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    message(FATAL_ERROR "no such folder: ${ROOT}/${folder}")
  endif()
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  list(APPEND pending ${sources})
endforeach()
if(NOT pending)
  message(FATAL_ERROR "no sources below ${FOLDERS}")
endif()

set(seen "")
set(violations "")
while(pending)
  list(POP_FRONT pending file)
  if(file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${file}")
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    foreach(pattern IN LISTS windowing_headers)
      if(included MATCHES "${pattern}")
        string(APPEND violations "${file} includes ${included}\n")
      endif()
    endforeach()
    # The project's own headers are named from the root: follow them.
    if(EXISTS "${ROOT}/${included}" AND NOT IS_DIRECTORY "${ROOT}/${included}")
      list(APPEND pending "${included}")
    endif()
  endforeach()
endwhile()

list(LENGTH seen walked)
if(EXPECT STREQUAL "clean" AND violations)
  message(FATAL_ERROR "windowing headers in the windowless floors:\n${violations}")
elseif(EXPECT STREQUAL "violations" AND NOT violations)
  message(FATAL_ERROR "no windowing header found in ${walked} files of ${FOLDERS}")
endif()
message(STATUS "${walked} files walked")
