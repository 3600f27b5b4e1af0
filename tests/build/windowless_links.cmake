cmake_minimum_required(VERSION 3.25)
# Runs ldd on each program in PROGRAMS (a ;-list) and checks which shared
# libraries of a windowing stack (Qt, OpenGL, EGL, GLX, D-Bus, X11, xcb,
# xkbcommon, Wayland) it loads.
#   EXPECT=none     every program loads none of them (the windowless ones)
#   EXPECT=some     every program loads at least one (the check's own check)
# cmake -DPROGRAMS=... -DEXPECT=none -P windowless_links.cmake
set(windowing_pattern "lib(Qt[0-9]|GL|EGL|GLX|OpenGL|dbus|X11|xcb|xkbcommon|wayland)[^ \t]*\\.so")
if(NOT PROGRAMS OR NOT EXPECT MATCHES "^(none|some)$")
  message(FATAL_ERROR "usage: -DPROGRAMS=a;b -DEXPECT=none|some -P windowless_links.cmake")
endif()
find_program(LDD ldd REQUIRED)

set(failures "")
foreach(program IN LISTS PROGRAMS)
  if(NOT EXISTS "${program}")
    message(FATAL_ERROR "no such program: ${program}")
  endif()
  execute_process(COMMAND ${LDD} "${program}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  # ldd lists the C runtime of every dynamic program: no listing means it
  # could not look, which must not pass for "none".
  if(NOT status EQUAL 0 OR NOT listing MATCHES "libc\\.so")
    message(FATAL_ERROR "ldd failed on ${program}: ${errors}")
  endif()
  string(REGEX MATCHALL "${windowing_pattern}" found "${listing}")
  list(REMOVE_DUPLICATES found)
  if(EXPECT STREQUAL "none" AND found)
    string(APPEND failures "${program} loads ${found}\n")
  elseif(EXPECT STREQUAL "some" AND NOT found)
    string(APPEND failures "${program} loads no windowing library\n")
  else()
    message(STATUS "${program}: ${found}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
