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
#  - a task or command type compared with a number or bounded by one
#    ("taskType == 2", "commandType != 14", "GetTaskType() == 10",
#    "info.GetType() == 21", "taskType > 25", and in the folders whose types
#    are operation types "type == 4", "type > 25" and "GetType() == 7");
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
#  - an if/else-if chain on named report types ("if (type ==
#    TRV_REPORT_TYPE_DUPLICATES) ... else if (type == TRV_REPORT_TYPE_SEARCH)")
#    and, in one file, guards on two or more named report types (two
#    separate "if (type == TRV_REPORT_TYPE_...)"): one guard on one named
#    type is a kind's own behaviour, more are a hand-written chain;
#  - a report type number handed to any function but a row's look-up
#    ("report->SetType(201)", "list.Load(&sql, 202, TRV_SQL_ANY, 0)",
#    "analyzer.AnalyzeHosts(202)"), in a file that knows report types (it
#    includes a header of the report folders or names a TRV_REPORT_TYPE_*),
#    widgets' sizes aside;
#  - anywhere, a table of pairs of small numbers and the kinds' own names
#    ("{{3, "Disk Space Analysis"}, {4, "Duplicates"}}": two or more pairs
#    whose text is a name, a word or a title of an operation or report kind
#    row, in any case);
#  - in the desktop client, a report format code written as a number: a
#    save or export member handed one as any argument ("SaveConsReport(0)",
#    "SaveReport(6)", "ExportReport(id, path, 6)"), a format compared with
#    one ("format == 16"), or a numbered case label of a switch on a format
#    ("switch (format) { case 16:", up to the switch's closing brace); the
#    codes are the TRV_REPORT_FORMAT_* constants and their rows
#    (TRV_ReportFormats.h).
# The report type numbers are the values of the TRV_REPORT_TYPE_* constants
# of libhbkl/reports/TRV_ReportKinds.h, read as the check runs: a new kind's
# number is refused as soon as its constant is written, with no edit here.
# A constant's name starts at a word's start: "taskType = 0" is a variable
# set to nothing yet, no constant. The task types of the rules and the
# scanner (libhbkl/rules/, libhbkl/scan/) are the file tasks' own number
# space, not compared as operation types. Comment lines are not read for the
# numbers handed to functions. It reads every source folder: libbase/,
# libhbkl/, libhbk/, libhbki/, textextract/, hbkserver/, cli/, guiwidgets/,
# guiviews/, guiclient/, bench/ and tests/ (not its data/, the trees of the
# checks' own tests); in tests/ only the numbers' forms, as a test may name
# the kinds it is about.
#
# Included by LayoutCheck.cmake at configure time. Also a script, for the
# test of the check itself:
#   cmake -DHBK_LAYOUT_ROOT=<directory holding the source folders> -P cmake/OperationKindsCheck.cmake
# exits with an error naming every such line; -DHBK_REPORT_KINDS_HEADER=<file>
# takes the report type numbers from another header than this tree's.
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
set(_hbk_op_folders libbase libhbkl libhbk libhbki textextract hbkserver cli guiwidgets guiviews guiclient bench tests)
# Folders not read: the small trees of the checks' own tests.
set(_hbk_op_skipped_folders tests/data)
# Folders below and beside the kinds' tables (the platform library, the
# benchmarks, the tests): a file there is read when it deals with kinds (it
# includes a header of the kinds' or the reports' folders, names a type
# constant or a report file's "FileType").
set(_hbk_op_outer_folders libbase bench tests)
set(_hbk_op_knows_kinds "#include \"(commands|reports|reportdb|reportstore|reportdocs)/|TRV_REPORT_TYPE_|TRV_CMD_|\"FileType\"")
# Folders read for the numbers' forms alone: a test names the kinds it is
# about, and makes types of its own for the kinds it makes up.
set(_hbk_op_number_folders tests)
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
# The rows whose texts name the kinds (read from this source tree, also
# when the check runs on another).
set(_hbk_op_kind_rows ${CMAKE_CURRENT_LIST_DIR}/../libhbkl/commands/TRV_OperationKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../libhbkl/reports/TRV_ReportKinds.cpp)

# The header whose constants are the report type numbers: this source
# tree's (also when the check runs on another), or the one a script run
# names (-DHBK_REPORT_KINDS_HEADER=<file>: the test of a tree that added a
# kind).
if(HBK_REPORT_KINDS_HEADER)
  get_filename_component(_hbk_op_report_header "${HBK_REPORT_KINDS_HEADER}" ABSOLUTE)
else()
  set(_hbk_op_report_header ${CMAKE_CURRENT_LIST_DIR}/../libhbkl/reports/TRV_ReportKinds.h)
endif()

# The report type numbers (the values of the TRV_REPORT_TYPE_* constants of
# the report kinds' header) as alternatives of a regular expression
# ("201|202|..."), in <out>. A new kind's number is its constant's, so the
# check knows it as soon as its row is written.
function(hbk_report_numbers out)
  set(_header ${_hbk_op_report_header})
  if(NOT EXISTS ${_header})
    message(FATAL_ERROR "The report kinds' header ${_header} is missing: the kinds check takes the report type "
      "numbers from its TRV_REPORT_TYPE_* constants")
  endif()
  set(_constant "^[ \t]*(inline[ \t]+)?constexpr[ \t]+[A-Za-z0-9_:]+[ \t]+TRV_REPORT_TYPE_[A-Z0-9_]+[ \t]*=[ \t]*([0-9]+)u?[ \t]*;")
  file(STRINGS ${_header} _lines REGEX "${_constant}")
  set(_numbers)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "${_constant}.*$" "\\2" _number "${_line}")
    list(APPEND _numbers ${_number})
  endforeach()
  if(NOT _numbers)
    message(FATAL_ERROR "No report type constant (constexpr uint32_t TRV_REPORT_TYPE_<X> = <number>) in ${_header}: "
      "the kinds check takes the report type numbers from them")
  endif()
  list(REMOVE_DUPLICATES _numbers)
  list(JOIN _numbers "|" _numbers)
  set(${out} "${_numbers}" PARENT_SCOPE)
endfunction()

# The kinds' names, words and titles in lower case, in <out>.
function(hbk_kind_names out)
  set(_names)
  foreach(_rows IN LISTS _hbk_op_kind_rows)
    file(STRINGS ${_rows} _lines REGEX "^[ \t]*{?TRV_|^[ \t]+\"|^[ \t]+:")
    foreach(_line IN LISTS _lines)
      string(REGEX MATCHALL "\"[^\"]+\"" _texts "${_line}")
      foreach(_text IN LISTS _texts)
        string(REPLACE "\"" "" _text "${_text}")
        string(TOLOWER "${_text}" _text)
        list(APPEND _names "${_text}")
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()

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
  # Compared for equality or ordered ("taskType > 25": a bound of the types
  # is the last kind's number, which the next kind passes; a member's own
  # "m_TaskType < 3" of another number space is not ordered here).
  set(_relation "([!=]=|[<>]=?)")
  set(_compared "([Tt]askType|[Cc]ommandType|[Cc]mdType|GetTaskType\\(\\)|GetCommandType\\(\\)|(info|command|member|cmd)(\\.|->)GetType\\(\\))[ \t]*[!=]=[ \t]*[0-9]|((^|[^A-Za-z0-9_])([Tt]askType|[Cc]ommandType|[Cc]mdType)|GetTaskType\\(\\)|GetCommandType\\(\\)|(info|command|member|cmd)(\\.|->)GetType\\(\\))[ \t]*[<>]=?[ \t]*[0-9]")
  set(_plain "(^|[^A-Za-z0-9_.>])type[ \t]*${_relation}[ \t]*[0-9]|GetType\\(\\)[ \t]*${_relation}[ \t]*[0-9]")
  set(_braced "{[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*[0-9][0-9]?u?[ \t]*[,}]|{[ \t]*{[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*([0-9]|TRV_)")
  set(_named "[!=]=[ \t]*TRV_CMD_[A-Z]|TRV_CMD_[A-Z_]+[ \t]*[!=]=")
  set(_named_anywhere "(^|[^A-Za-z0-9_])case[ \t]+TRV_CMD_[A-Z]|TRV_CMD_[A-Z_]+[ \t]*,[ \t]*TRV_CMD_[A-Z]")
  # The regular expressions hold a few groups each: the check tries them
  # one after another (a line that two find is named once).
  hbk_report_numbers(_report_number)
  set(_report_compared "([Rr]eportType|GetReportType\\(\\)|GetType\\(\\)|[Ff]ileType|(^|[^A-Za-z0-9_])type)[ \t]*[!=]=[ \t]*(${_report_number})([^0-9]|$)")
  set(_report_listed "{[ \t]*(${_report_number})u?[ \t]*,|(^|[^A-Za-z0-9_])case[ \t]+(${_report_number})[ \t]*:|constexpr[^=(]*=[ \t]*(${_report_number})u?([^0-9.]|$)")
  # A switch on a command's, a task's or a report's type (its cases are
  # types, named or not).
  set(_type_switch "switch[ \t]*\\([ \t]*(info|command|cmd|report|m_Report|work->Report)(\\.|->)(GetType|GetReportType)\\(\\)[ \t]*\\)|switch[ \t]*\\([ \t]*(m_ReportType|reportType)[ \t]*\\)")
  set(_report_named "(^|[^A-Za-z0-9_])case[ \t]+TRV_REPORT_TYPE_[A-Z]|==[ \t]*TRV_REPORT_TYPE_[A-Z_]+[ \t]*\\|\\||!=[ \t]*TRV_REPORT_TYPE_[A-Z_]+[ \t]*&&[ \t]*$|!=[ \t]*TRV_REPORT_TYPE_[A-Z_]+[ \t]*&&[^;]*TRV_REPORT_TYPE_|TRV_REPORT_TYPE_[A-Z_]+[ \t]*,[ \t]*TRV_REPORT_TYPE_[A-Z]")
  # A chain of named report types, and a guard on one (two in a file are
  # a chain written apart).
  set(_report_chain "else[ \t]+if[ \t]*\\(.*([!=]=[ \t]*TRV_REPORT_TYPE_[A-Z]|TRV_REPORT_TYPE_[A-Z_]+[ \t]*[!=]=)")
  set(_report_guard "[!=]=[ \t]*TRV_REPORT_TYPE_[A-Z]|TRV_REPORT_TYPE_[A-Z_]+[ \t]*[!=]=")
  # A report number as the first or a middle argument of a call (a last
  # one is a test's expected value as often as a type), and the calls that
  # take sizes of widgets.
  set(_report_argument "[A-Za-z0-9_>][ \t]*\\([ \t]*(${_report_number})u?[ \t]*[,)]|,[ \t]*(${_report_number})u?[ \t]*,")
  set(_widget_size "(Size|Width|Height)\\(")
  set(_knows_reports "#include \"(reports|reportdb|reportstore|reportdocs)/|TRV_REPORT_TYPE_")
  # A table of pairs of a small number and a text.
  set(_number_pairs "{[ \t]*{[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*\"")
  set(_number_pair "{[ \t]*[0-9][0-9]?u?[ \t]*,[ \t]*\"[^\"]*\"")
  # A report format code written as a number in the desktop client.
  # (a save or an export handed one as any argument, "ExportReport(id,
  # path, 6)", or a format compared with one), and a case label of a
  # switch on a format ("switch (format) { case 16: ..."), below.
  set(_format_number "(Save|Export)[A-Za-z]*Report[A-Za-z]*\\([ \t]*[0-9]+u?[ \t]*[,)]|(Save|Export)[A-Za-z]*Reports?\\([^;()]*,[ \t]*[0-9]+u?[ \t]*[,)]|([Ff]ormat|GetFormat\\(\\))[ \t]*[!=]=[ \t]*[0-9]")
  set(_format_switch "switch[ \t]*\\([^)]*([Ff]ormat)")
  set(_number_case "(^|[^A-Za-z0-9_])case[ \t]+[0-9]+u?[ \t]*:")
  hbk_kind_names(_kind_names)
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
      hbk_in_folders("${_file}" _hbk_op_skipped_folders _skipped)
      if(_skipped)
        continue()
      endif()
      hbk_in_folders("${_file}" _hbk_op_outer_folders _outer)
      if(_outer)
        file(STRINGS ${root}/${_file} _knows LIMIT_COUNT 1 REGEX "${_hbk_op_knows_kinds}")
        if(NOT _knows)
          continue()
        endif()
      endif()
      hbk_in_folders("${_file}" _hbk_op_number_folders _numbers_only)
      if(_numbers_only)
        set(_patterns _lookup _report_compared _report_listed)
      else()
        set(_patterns _constant _lookup _named_anywhere _report_compared _report_listed _report_named _report_chain
          _type_switch)
      endif()
      hbk_in_folders("${_file}" _hbk_op_other_folders _other)
      if(NOT _other AND NOT _numbers_only)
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
        list(APPEND _patterns _named _format_number)
      endif()
      set(_in_file)
      # Only the lines that can hold a form at all (a number after an
      # operator or a comparison, or a named type) are tried further.
      file(STRINGS ${root}/${_file} _all REGEX "[=(,{:|<>][ \t]*[0-9]|case[ \t]+[0-9]|TRV_CMD_|TRV_REPORT_TYPE_|switch")
      if(NOT _all)
        continue()
      endif()
      set(_code ${_all})
      list(FILTER _code EXCLUDE REGEX "^[ \t]*(//|\\*)")
      set(_by_pattern)
      foreach(_pattern IN LISTS _patterns)
        set(_lines ${_all})
        list(FILTER _lines INCLUDE REGEX "${${_pattern}}")
        list(APPEND _by_pattern ${_lines})
      endforeach()
      # The numbers handed to functions, where the file knows report types.
      set(_lines ${_code})
      list(FILTER _lines INCLUDE REGEX "${_report_argument}")
      list(FILTER _lines EXCLUDE REGEX "${_widget_size}")
      if(_lines)
        file(STRINGS ${root}/${_file} _knows LIMIT_COUNT 1 REGEX "${_knows_reports}")
        if(_knows)
          list(APPEND _by_pattern ${_lines})
        endif()
      endif()
      # Tables of small numbers paired with the kinds' names.
      set(_lines ${_code})
      list(FILTER _lines INCLUDE REGEX "${_number_pairs}")
      foreach(_line IN LISTS _lines)
        string(REGEX MATCHALL "${_number_pair}" _pairs "${_line}")
        set(_named_pairs 0)
        foreach(_pair IN LISTS _pairs)
          string(REGEX REPLACE "^[^\"]*\"([^\"]*)\"$" "\\1" _text "${_pair}")
          string(TOLOWER "${_text}" _text)
          if(_text IN_LIST _kind_names)
            math(EXPR _named_pairs "${_named_pairs} + 1")
          endif()
        endforeach()
        if(_named_pairs GREATER 1)
          list(APPEND _by_pattern "${_line}")
        endif()
      endforeach()
      # In the desktop client, the numbered case labels of a switch on a
      # format, up to the switch's closing brace.
      if(_rows)
        file(STRINGS ${root}/${_file} _switch LIMIT_COUNT 1 REGEX "${_format_switch}")
        if(_switch)
          file(STRINGS ${root}/${_file} _every)
          set(_in 0)
          foreach(_line IN LISTS _every)
            if(NOT _in AND _line MATCHES "${_format_switch}")
              set(_in 1)
              set(_started 0)
              set(_depth 0)
            endif()
            if(_in)
              if(_started AND _line MATCHES "${_number_case}")
                string(STRIP "${_line}" _case)
                list(APPEND _by_pattern "${_case}")
              endif()
              string(REGEX MATCHALL "{" _open "${_line}")
              string(REGEX MATCHALL "}" _close "${_line}")
              list(LENGTH _open _opens)
              list(LENGTH _close _closes)
              math(EXPR _depth "${_depth} + ${_opens} - ${_closes}")
              if(_opens GREATER 0)
                set(_started 1)
              endif()
              if(_started AND _depth LESS_EQUAL 0)
                set(_in 0)
              endif()
            endif()
          endforeach()
        endif()
      endif()
      # Guards on two or more named report types in one file.
      if(NOT _numbers_only)
        set(_lines ${_code})
        list(FILTER _lines INCLUDE REGEX "${_report_guard}")
        set(_guarded)
        foreach(_line IN LISTS _lines)
          string(REGEX MATCHALL "TRV_REPORT_TYPE_[A-Z_]+" _types "${_line}")
          list(APPEND _guarded ${_types})
        endforeach()
        if(_guarded)
          list(REMOVE_DUPLICATES _guarded)
          list(LENGTH _guarded _count)
          if(_count GREATER 1)
            list(APPEND _by_pattern ${_lines})
          endif()
        endif()
      endif()
      foreach(_line IN LISTS _by_pattern)
        # A ";" of the line would split the list of findings.
        string(REPLACE ";" "" _line "${_line}")
        string(STRIP "${_line}" _line)
        list(APPEND _in_file "${_file}: ${_line}")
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
      "TRV_RK_...); in the desktop client a report format with its TRV_REPORT_FORMAT_* constant, or ask its row: "
      "TRV_ReportFormatHas(format, TRV_RF_...); a new kind is a row in each table that docs/adding-an-operation.md "
      "counts):\n  ${_msg}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/LayoutScript.cmake)
  hbk_layout_script(hbk_check_operation_kinds "Operation and report kinds: no type number outside the tables")
endif()
