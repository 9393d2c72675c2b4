# Operation type numbers live in one table: libhbkl/commands/TRV_OperationKinds.h
# names them (TRV_CMD_*), its rows say what each kind is (flags), and the task
# kinds (libhbki/tasks/TRV_TaskKinds.cpp) say how each runs. Everywhere else a
# type is named or its row asked, never written as a number. This check fails
# on either of the two forms such a number takes:
#  - a type constant of its own ("TRV_CMD_X = 3", "TRV_TASK_TYPE_X = 3",
#    "kTypeX = 3", "kTaskTypeX = 3", "kCtrlTypeAnalyze = 3") or a saved type
#    of the utility's command rows (".SavedType = 25") outside
#    TRV_OperationKinds.h;
#  - in the folders that hold lists of types (libhbkl/commands/,
#    libhbki/tasks/, libhbki/remote/, hbkserver/, cli/tool/, cli/cmdfiles/),
#    a brace list of small numbers ("{0, 2, 3, 4, 5, 10}");
#  - a task or command type compared with a number ("taskType == 2",
#    "commandType != 14", "GetTaskType() == 10", "info.GetType() == 21",
#    and in the folders that run operations "type == 4").
# A constant's name starts at a word's start: "taskType = 0" is a variable
# set to nothing yet, no constant. In the desktop client (guiviews/,
# guiclient/) a named type compared or a switch over named types fails too
# ("type == TRV_CMD_FIM", "case TRV_CMD_SYNC:"): the client asks its own rows
# (guiclient/commands/TRV_ClientOperationKinds.h). It reads the source folders that deal in
# operation types: libhbkl/commands/, libhbk/, libhbki/tasks/,
# libhbki/remote/, hbkserver/, cli/, guiwidgets/, guiviews/ and guiclient/.
#
# Included by LayoutCheck.cmake at configure time. Also a script, for the
# test of the check itself:
#   cmake -DHBK_LAYOUT_ROOT=<directory holding the source folders> -P cmake/OperationKindsCheck.cmake
# exits with an error naming every such line.
cmake_policy(SET CMP0007 NEW)
set(_hbk_op_folders libhbkl/commands libhbk libhbki/tasks libhbki/remote hbkserver cli guiwidgets guiviews guiclient)
# Folders that ask rows instead of comparing even a named type.
set(_hbk_op_row_folders guiviews guiclient)
# Folders where a brace list of three or more small numbers is a list of
# operation types ("{0, 2, 3, 4}"): their rows hold no other such list.
set(_hbk_op_list_folders libhbkl/commands libhbki/tasks libhbki/remote hbkserver cli/tool cli/cmdfiles)
# Folders whose plain "type" is always an operation type.
set(_hbk_op_type_folders libhbkl/commands libhbki/tasks hbkserver/agents hbkserver/service)
set(_hbk_op_table libhbkl/commands/TRV_OperationKinds.h)

# The offending lines under <root> as "<file>:<line>: <text>" in <out>.
function(hbk_operation_kinds_violations root out)
  set(_constant "(^|[^A-Za-z0-9_])(TRV_CMD_|TRV_TASK_TYPE_|kType|kTaskType|k[A-Za-z0-9]*Type[A-Z])[A-Za-z0-9_]*[ \t]*=[ \t]*[0-9]|\\.SavedType[ \t]*=[ \t]*[0-9]")
  set(_compared "([Tt]askType|[Cc]ommandType|[Cc]mdType|GetTaskType\\(\\)|GetCommandType\\(\\)|(info|command|member|cmd)(\\.|->)GetType\\(\\))[ \t]*[!=]=[ \t]*[0-9]")
  set(_plain "(^|[^A-Za-z0-9_.>])type[ \t]*[!=]=[ \t]*[0-9]")
  set(_braced "{[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*[0-9][0-9]?u?[ \t]*[,}]")
  set(_named "[!=]=[ \t]*TRV_CMD_[A-Z]|TRV_CMD_[A-Z_]+[ \t]*[!=]=|(^|[^A-Za-z0-9_])case[ \t]+TRV_CMD_[A-Z]")
  set(_found)
  foreach(_folder IN LISTS _hbk_op_folders)
    if(NOT IS_DIRECTORY ${root}/${_folder})
      continue()
    endif()
    file(GLOB_RECURSE _files RELATIVE ${root} ${root}/${_folder}/*.h ${root}/${_folder}/*.cpp)
    foreach(_file IN LISTS _files)
      if(_file STREQUAL _hbk_op_table)
        continue()
      endif()
      set(_plain_file OFF)
      foreach(_typed IN LISTS _hbk_op_type_folders)
        string(FIND "${_file}" "${_typed}/" _at)
        if(_at EQUAL 0)
          set(_plain_file ON)
        endif()
      endforeach()
      set(_pattern "${_constant}|${_compared}")
      if(_plain_file)
        set(_pattern "${_pattern}|${_plain}")
      endif()
      foreach(_lists IN LISTS _hbk_op_list_folders)
        string(FIND "${_file}" "${_lists}/" _at)
        if(_at EQUAL 0)
          set(_pattern "${_pattern}|${_braced}")
        endif()
      endforeach()
      foreach(_rows IN LISTS _hbk_op_row_folders)
        string(FIND "${_file}" "${_rows}/" _at)
        if(_at EQUAL 0)
          set(_pattern "${_pattern}|${_named}")
        endif()
      endforeach()
      file(STRINGS ${root}/${_file} _lines REGEX "${_pattern}")
      foreach(_line IN LISTS _lines)
        # A ";" of the line would split the list of findings.
        string(REPLACE ";" "" _line "${_line}")
        string(STRIP "${_line}" _line)
        list(APPEND _found "${_file}: ${_line}")
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

function(hbk_check_operation_kinds root)
  hbk_operation_kinds_violations(${root} _found)
  if(_found)
    list(JOIN _found "\n  " _msg)
    message(FATAL_ERROR "An operation type number is written outside the table of operation kinds (name the "
      "type with its TRV_CMD_* constant of libhbkl/commands/TRV_OperationKinds.h, or ask its row: "
      "TRV_OperationHas(type, TRV_OP_...), in the desktop client its client row: TRV_ClientKindHas(type, "
      "TRV_CLIENT_...); a new kind is a row in each table that docs/adding-an-operation.md counts at its "
      "top):\n  ${_msg}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT HBK_LAYOUT_ROOT)
    message(FATAL_ERROR "Usage: cmake -DHBK_LAYOUT_ROOT=<directory holding the source folders> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  # A relative root is taken from the working directory, as a shell user
  # means it (the globs would otherwise find no file and pass).
  get_filename_component(_hbk_root "${HBK_LAYOUT_ROOT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  hbk_check_operation_kinds(${_hbk_root})
  message(STATUS "Operation kinds: no type number outside the table")
endif()
