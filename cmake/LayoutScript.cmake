# The script mode of a layout check (cmake -DHBK_LAYOUT_ROOT=<root> -P
# <check>.cmake), for the tests of each check on a small tree: the root is
# taken from the working directory where it is relative, as a shell user
# means it (the globs would otherwise find no file and pass), the check runs
# on it, and what held is said.
function(hbk_layout_script check done)
  if(NOT HBK_LAYOUT_ROOT)
    message(FATAL_ERROR "Usage: cmake -DHBK_LAYOUT_ROOT=<directory holding the source folders> -P ${CMAKE_SCRIPT_MODE_FILE}")
  endif()
  get_filename_component(_hbk_root "${HBK_LAYOUT_ROOT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  cmake_language(CALL ${check} ${_hbk_root})
  message(STATUS "${done}")
endfunction()
