# Operation type numbers live in one table: libhbkl/commands/TRV_OperationKinds.h
# names them (TRV_CMD_*), its rows say what each kind is (flags), and the task
# kinds (libhbki/tasks/TRV_TaskKinds.cpp) say how each runs. Report type
# numbers live in another: libhbkl/reports/TRV_ReportKinds.h names them
# (TRV_REPORT_TYPE_*) and its rows say what each kind of report offers.
# Everywhere else a type is named or its row asked, never written as a
# number. This check fails on every form such a number takes:
#  - a type constant of its own ("TRV_CMD_X = 3", "TRV_TASK_TYPE_X = 3",
#    "kTypeX = 3", "kTaskTypeX = 3", "kCtrlTypeAnalyze = 3",
#    "TRV_REPORT_TYPE_X = 218") or a saved type of the utility's command rows
#    (".SavedType = 25") outside the two tables;
#  - a number handed to a look-up of a row ("FindBySavedType(26)",
#    "TRV_FindOperationKind(3)", "TRV_OperationHas(10, ...)",
#    "TRV_FindReportKind(215)", "TRV_ReportKindHas(203, ...)");
#  - in the folders that hold lists of types (libhbkl/commands/,
#    libhbki/tasks/, libhbki/remote/, hbkserver/, cli/tool/, cli/cmdfiles/),
#    a brace list of small numbers ("{0, 2, 3, 4, 5, 10}") or of pairs that
#    start with one ("{{3, ...}, {4, ...}}");
#  - a task or command type compared with a number ("taskType == 2",
#    "commandType != 14", "GetTaskType() == 10", "info.GetType() == 21",
#    and in the folders whose types are operation types "type == 4" and
#    "GetType() == 7");
#  - a switch over named operation types, or a list of them ("case
#    TRV_CMD_SYNC:", "{TRV_CMD_SEARCH, TRV_CMD_CLASSIFY}"), anywhere: code
#    asks the rows; in the desktop client (guiviews/, guiclient/ and the
#    operation dialogs, guiwidgets/opdialogs/) also a named type compared
#    ("type == TRV_CMD_FIM"): the client asks its own rows
#    (guiclient/commands/TRV_ClientOperationKinds.h);
#  - a switch on a command's or a report's type ("switch
#    (info->GetType())", "switch (m_ReportType)"), whatever its cases;
#  - a report type number compared, listed, switched on or given a constant
#    of its own ("GetReportType() != 203", "{201, ...}", "case 215:",
#    "TRV_SQL_REPORT_DUP = 201"), and a switch, a chain or a list of
#    named report types ("case TRV_REPORT_TYPE_SEARCH:", "type ==
#    TRV_REPORT_TYPE_DUPLICATES || ...", "{TRV_REPORT_TYPE_DUPLICATES,
#    TRV_REPORT_TYPE_DISK_SPACE}"): the rows' flags say what a kind offers,
#    and a floor's own table keyed by the type names one function a row.
# A constant's name starts at a word's start: "taskType = 0" is a variable
# set to nothing yet, no constant. The task types of the rules and the
# scanner (libhbkl/rules/, libhbkl/scan/) are the file tasks' own number
# space, not compared as operation types. It reads every source folder above
# the platform library: libhbkl/, libhbk/, libhbki/, textextract/,
# hbkserver/, cli/, guiwidgets/, guiviews/ and guiclient/.
#
# Included by LayoutCheck.cmake at configure time. Also a script, for the
# test of the check itself:
#   cmake -DHBK_LAYOUT_ROOT=<directory holding the source folders> -P cmake/OperationKindsCheck.cmake
# exits with an error naming every such line.
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
set(_hbk_op_folders libhbkl libhbk libhbki textextract hbkserver cli guiwidgets guiviews guiclient)
# Folders whose task types are another number space (the file tasks').
set(_hbk_op_other_folders libhbkl/rules libhbkl/scan)
# Folders that ask rows instead of comparing even a named type.
set(_hbk_op_row_folders guiviews guiclient guiwidgets/opdialogs)
# Folders where a brace list of three or more small numbers is a list of
# operation types ("{0, 2, 3, 4}"): their rows hold no other such list.
set(_hbk_op_list_folders libhbkl/commands libhbki/tasks libhbki/remote hbkserver cli/tool cli/cmdfiles)
# Folders whose plain "type" is always an operation type.
set(_hbk_op_type_folders libhbkl/commands libhbkl/settings libhbki/tasks libhbki/zip hbkserver/agents hbkserver/service)
set(_hbk_op_tables libhbkl/commands/TRV_OperationKinds.h libhbkl/reports/TRV_ReportKinds.h
  libhbkl/reports/TRV_ReportKinds.cpp)

# 1 in <out> when <file> lies in one of the folders of the list <folders>.
function(hbk_in_folders file folders out)
  set(_in 0)
  foreach(_folder IN LISTS ${folders})
    string(FIND "${file}" "${_folder}/" _at)
    if(_at EQUAL 0)
      set(_in 1)
    endif()
  endforeach()
  set(${out} ${_in} PARENT_SCOPE)
endfunction()

# The offending lines under <root> as "<file>:<line>: <text>" in <out>.
function(hbk_operation_kinds_violations root out)
  set(_constant "(^|[^A-Za-z0-9_])(TRV_CMD_|TRV_TASK_TYPE_|TRV_REPORT_TYPE_|kType|kTaskType|k[A-Za-z0-9]*Type[A-Z])[A-Za-z0-9_]*[ \t]*=[ \t]*[0-9]|\\.SavedType[ \t]*=[ \t]*[0-9]")
  set(_lookup "(FindBySavedType|TRV_FindOperationKind|TRV_OperationHas|TRV_ClientKindHas|TRV_FindReportKind|TRV_ReportKindHas|TRV_ReportKindText|TRV_FindReportKindOfOperation|TRV_OperationReportHas|TRV_HbkGetReportIcon)\\([ \t]*[0-9]")
  set(_compared "([Tt]askType|[Cc]ommandType|[Cc]mdType|GetTaskType\\(\\)|GetCommandType\\(\\)|(info|command|member|cmd)(\\.|->)GetType\\(\\))[ \t]*[!=]=[ \t]*[0-9]")
  set(_plain "(^|[^A-Za-z0-9_.>])type[ \t]*[!=]=[ \t]*[0-9]|GetType\\(\\)[ \t]*[!=]=[ \t]*[0-9]")
  set(_braced "{[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*[0-9][0-9]?u?[ \t]*[,}]|{[ \t]*{[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*([0-9]|TRV_)")
  set(_named "[!=]=[ \t]*TRV_CMD_[A-Z]|TRV_CMD_[A-Z_]+[ \t]*[!=]=")
  set(_named_anywhere "(^|[^A-Za-z0-9_])case[ \t]+TRV_CMD_[A-Z]|TRV_CMD_[A-Z_]+[ \t]*,[ \t]*TRV_CMD_[A-Z]")
  # The regular expressions hold a few groups each: the check tries them
  # one after another (a line that two find is named once).
  set(_report_number "20[1-9]|21[0-7]")
  set(_report_compared "([Rr]eportType|GetReportType\\(\\)|GetType\\(\\)|[Ff]ileType|(^|[^A-Za-z0-9_])type)[ \t]*[!=]=[ \t]*(${_report_number})([^0-9]|$)")
  set(_report_listed "{[ \t]*(${_report_number})u?[ \t]*,|(^|[^A-Za-z0-9_])case[ \t]+(${_report_number})[ \t]*:|constexpr[^=(]*=[ \t]*(${_report_number})u?([^0-9.]|$)")
  # A switch on a command's, a task's or a report's type (its cases are
  # types, named or not).
  set(_type_switch "switch[ \t]*\\([ \t]*(info|command|cmd|report|m_Report|work->Report)(\\.|->)(GetType|GetReportType)\\(\\)[ \t]*\\)|switch[ \t]*\\([ \t]*(m_ReportType|reportType)[ \t]*\\)")
  set(_report_named "(^|[^A-Za-z0-9_])case[ \t]+TRV_REPORT_TYPE_[A-Z]|==[ \t]*TRV_REPORT_TYPE_[A-Z_]+[ \t]*\\|\\||!=[ \t]*TRV_REPORT_TYPE_[A-Z_]+[ \t]*&&[ \t]*$|!=[ \t]*TRV_REPORT_TYPE_[A-Z_]+[ \t]*&&[^;]*TRV_REPORT_TYPE_|TRV_REPORT_TYPE_[A-Z_]+[ \t]*,[ \t]*TRV_REPORT_TYPE_[A-Z]")
  set(_found)
  foreach(_folder IN LISTS _hbk_op_folders)
    if(NOT IS_DIRECTORY ${root}/${_folder})
      continue()
    endif()
    file(GLOB_RECURSE _files RELATIVE ${root} ${root}/${_folder}/*.h ${root}/${_folder}/*.cpp)
    foreach(_file IN LISTS _files)
      if(_file IN_LIST _hbk_op_tables)
        continue()
      endif()
      set(_patterns _constant _lookup _named_anywhere _report_compared _report_listed _report_named _type_switch)
      hbk_in_folders("${_file}" _hbk_op_other_folders _other)
      if(NOT _other)
        list(APPEND _patterns _compared)
      endif()
      hbk_in_folders("${_file}" _hbk_op_type_folders _typed)
      if(_typed)
        list(APPEND _patterns _plain)
      endif()
      hbk_in_folders("${_file}" _hbk_op_list_folders _lists)
      if(_lists)
        list(APPEND _patterns _braced)
      endif()
      hbk_in_folders("${_file}" _hbk_op_row_folders _rows)
      if(_rows)
        list(APPEND _patterns _named)
      endif()
      set(_in_file)
      # Only the lines that can hold a form at all (a number after an
      # operator, or a named type) are tried further.
      file(STRINGS ${root}/${_file} _all REGEX "[=(,{:|][ \t]*[0-9]|case[ \t]+[0-9]|TRV_CMD_|TRV_REPORT_TYPE_|switch")
      if(NOT _all)
        continue()
      endif()
      foreach(_pattern IN LISTS _patterns)
        set(_lines ${_all})
        list(FILTER _lines INCLUDE REGEX "${${_pattern}}")
        foreach(_line IN LISTS _lines)
          # A ";" of the line would split the list of findings.
          string(REPLACE ";" "" _line "${_line}")
          string(STRIP "${_line}" _line)
          list(APPEND _in_file "${_file}: ${_line}")
        endforeach()
      endforeach()
      if(_in_file)
        list(REMOVE_DUPLICATES _in_file)
        list(APPEND _found ${_in_file})
      endif()
    endforeach()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

function(hbk_check_operation_kinds root)
  hbk_operation_kinds_violations(${root} _found)
  if(_found)
    list(JOIN _found "\n  " _msg)
    message(FATAL_ERROR "An operation or report type number is written outside the table of its kinds, or a "
      "switch or list names the types instead of asking their rows (name an operation type with its TRV_CMD_* "
      "constant of libhbkl/commands/TRV_OperationKinds.h, or ask its row: TRV_OperationHas(type, TRV_OP_...), in "
      "the desktop client its client row: TRV_ClientKindHas(type, TRV_CLIENT_...); a report type with its "
      "TRV_REPORT_TYPE_* constant of libhbkl/reports/TRV_ReportKinds.h, or ask its row: TRV_ReportKindHas(type, "
      "TRV_RK_...); a new kind is a row in each table that docs/adding-an-operation.md counts):\n  ${_msg}")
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
  message(STATUS "Operation and report kinds: no type number outside the tables")
endif()
