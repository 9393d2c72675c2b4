# What an engine writes, it finishes through the descriptor it made it with
# (docs/cli.md, "Paths and links"): below the desktop client no owner,
# mode, ACL, extended attribute or time is set by a name, and nothing is
# opened for writing by a name that may be a link another user put there.
# This check fails on every line of libbase/, libhbkl/, libhbk/, libhbki/,
# textextract/, hbkserver/ and cli/ that holds
#  - a call by name: chown, lchown, chmod, setxattr, lsetxattr,
#    acl_set_file, acl_delete_def_file ("chown(path, ...)");
#  - a time, owner or mode set by name from the working directory:
#    utimensat, fchownat or fchmodat with AT_FDCWD;
#  - an open for writing (O_WRONLY, O_RDWR, O_CREAT, O_TRUNC or O_APPEND
#    on the line of an open, openat or open64) without O_NOFOLLOW (an
#    O_TMPFILE has no name), a creat, an fopen for writing or appending,
#    a std::ofstream or std::fstream;
#  - the statements hbk_by_name_open_statements reads whole: opens whose
#    flags are on another line or in a variable, renames and links by
#    name, modes, owners and times set relative to a directory following
#    a link, and the system calls of the calls by name;
# unless the line is one of cmake/ByNameCalls.txt: one line an exception,
# "<file> | <text the line holds> | <why it is safe>". An exception that
# matches no line any more, or gives no reason, fails the check too.
# Comment lines ("//" first) are not read.
#
# Included by LayoutCheck.cmake at configure time. Also a script, for the
# test of the check itself:
#   cmake -DHBK_LAYOUT_ROOT=<directory holding the source folders> -P cmake/ByNameCallsCheck.cmake
# (the exceptions: <root>/cmake/ByNameCalls.txt) exits with an error naming
# every such line.
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
set(_hbk_byname_folders libbase libhbkl libhbk libhbki textextract hbkserver cli)

# The exceptions of cmake/ByNameCalls.txt that excuse the text found in the
# file: out_excepted 1 when one does, each such entry appended to the list
# named by used_list.
function(hbk_by_name_excepted file text exceptions out_excepted used_list)
  set(_excepted 0)
  set(_used ${${used_list}})
  foreach(_entry IN LISTS exceptions)
    string(REPLACE " | " ";" _parts "${_entry}")
    list(GET _parts 0 _where)
    list(GET _parts 1 _what)
    string(STRIP "${_where}" _where)
    string(STRIP "${_what}" _what)
    if(_where STREQUAL file)
      string(FIND "${text}" "${_what}" _at)
      if(NOT _at EQUAL -1)
        set(_excepted 1)
        list(APPEND _used "${_entry}")
      endif()
    endif()
  endforeach()
  set(${out_excepted} ${_excepted} PARENT_SCOPE)
  set(${used_list} "${_used}" PARENT_SCOPE)
endfunction()

# The calls of a file whose statement the line check cannot judge, read
# whole (over several lines, comments left out):
#  - an open, openat or open64 whose flags are spelt over several lines
#    (refused when it opens for writing without O_NOFOLLOW or O_TMPFILE),
#    or given in a variable (no O_ constant in the call: refused unless
#    listed, as the check cannot tell what it opens for); the flags tell
#    the system's open, wherever its <fcntl.h> comes from (a member's or
#    another class's open, "x.open(" or "X::open(", is not read);
#  - renameat or renameat2 from the working directory (AT_FDCWD), a
#    linkat that follows a link (AT_SYMLINK_FOLLOW), a futimesat of a
#    name (it follows a link whatever its flags);
#  - fchmodat, fchownat or utimensat of a name relative to a directory
#    without AT_SYMLINK_NOFOLLOW (or AT_EMPTY_PATH: the descriptor itself);
#  - the system call itself of a call by name (syscall(SYS_chmod, ...)).
# Shown as "<file>: <statement on one line>".
function(hbk_by_name_open_statements root file pattern exceptions out out_used)
  set(_found)
  set(_used)
  file(READ ${root}/${file} _content)
  string(REGEX MATCH "open|renameat|linkat|futimesat|fchmodat|fchownat|utimensat|syscall" _any "${_content}")
  if(NOT _any)
    set(${out} "" PARENT_SCOPE)
    set(${out_used} "" PARENT_SCOPE)
    return()
  endif()
  # Comments first: neither a comment's words nor its flags count.
  string(REGEX REPLACE "//[^\n]*" "" _content "${_content}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" _content "${_content}")
  # A name's own argument: NULL or nullptr is the descriptor itself.
  set(_no_name "^[A-Za-z0-9_]+[ \t]*\\([^,]*,[ \t]*(NULL|nullptr)[ \t]*,")
  set(_by_name_syscalls "chmod|chown|lchown|rename|link|utime|utimes|truncate|creat|open|setxattr|lsetxattr|removexattr|lremovexattr")
  # A file with an open of its own (a lambda or function of that name):
  # there an open without O_ constants is that one.
  set(_own_open 0)
  if(_content MATCHES "auto[ \t]+open[ \t]*=|[A-Za-z0-9_>*&][ \t]+open[ \t]*\\([^;{}]*\\)[ \t\n]*(const[ \t\n]*)?{")
    set(_own_open 1)
  endif()
  string(REGEX MATCHALL "${pattern}" _calls "${_content}")
  foreach(_call IN LISTS _calls)
    string(REGEX REPLACE "^[^A-Za-z0-9_]" "" _call "${_call}")
    string(REGEX REPLACE "[ \t]*\n[ \t]*" " " _flat "${_call}")
    string(STRIP "${_flat}" _flat)
    set(_hit 0)
    if(_flat MATCHES "^(open|openat|open64)\\(")
      if(NOT _call STREQUAL _flat AND _call MATCHES "\n" AND _call MATCHES "O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND"
         AND NOT _call MATCHES "O_NOFOLLOW|O_TMPFILE")
        set(_hit 1)
      elseif(_flat MATCHES "^[A-Za-z0-9_]+[ \t]*\\([^,]+,[^,]" AND NOT _flat MATCHES "O_[A-Z]"
             AND NOT (_own_open AND _flat MATCHES "^open\\("))
        set(_hit 1)
      endif()
    elseif(_flat MATCHES "^renameat2?[ \t]*\\(")
      if(_flat MATCHES "AT_FDCWD")
        set(_hit 1)
      endif()
    elseif(_flat MATCHES "^linkat[ \t]*\\(")
      if(_flat MATCHES "AT_SYMLINK_FOLLOW")
        set(_hit 1)
      endif()
    elseif(_flat MATCHES "^futimesat[ \t]*\\(")
      if(NOT _flat MATCHES "${_no_name}")
        set(_hit 1)
      endif()
    elseif(_flat MATCHES "^(fchmodat|fchownat|utimensat)[ \t]*\\(")
      if(NOT _flat MATCHES "AT_SYMLINK_NOFOLLOW|AT_EMPTY_PATH" AND NOT _flat MATCHES "${_no_name}")
        set(_hit 1)
      endif()
    elseif(_flat MATCHES "^syscall[ \t]*\\([ \t]*(SYS|__NR)_(${_by_name_syscalls})[ \t]*[,)]")
      set(_hit 1)
    endif()
    if(NOT _hit)
      continue()
    endif()
    hbk_by_name_excepted(${file} "${_flat}" "${exceptions}" _excepted _used)
    if(NOT _excepted)
      list(APPEND _found "${file}: ${_flat}")
    endif()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
  set(${out_used} "${_used}" PARENT_SCOPE)
endfunction()

# The offending lines under root as "<file>: <text>" in out.
function(hbk_by_name_violations root out)
  set(_call "(^|[^A-Za-z0-9_>.:])(chown|lchown|chmod|setxattr|lsetxattr|acl_set_file|acl_delete_def_file)[ \t]*\\(")
  set(_at_cwd "(utimensat|fchownat|fchmodat)[ \t]*\\([ \t]*AT_FDCWD")
  set(_open "(^|[^A-Za-z0-9_>.:])(open|openat|open64)[ \t]*\\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)")
  # fopen's mode: one that writes, appends or updates ("w", "a", "r+"), or
  # one that is not a literal.
  set(_other "(^|[^A-Za-z0-9_>.:])creat[ \t]*\\(|fopen(64)?[ \t]*\\([^;]*,[ \t]*(\"[^\"]*[wa+]|[^\" \t])|std::(w?o?fstream|basic_o?fstream)[^A-Za-z0-9_]")
  # An open whose flags are spelt over more than one line, or not spelt at
  # all (a variable): the whole statement is read.
  set(_open_call "(^|[^A-Za-z0-9_>.:\"])(open|openat|open64|renameat2?|linkat|futimesat|fchmodat|fchownat|utimensat|syscall)\\([^;{}]*")
  # The exceptions: file, text, reason.
  set(_exceptions)
  set(_list ${root}/cmake/ByNameCalls.txt)
  set(_bad_entries)
  if(EXISTS ${_list})
    file(STRINGS ${_list} _entries)
    foreach(_entry IN LISTS _entries)
      string(STRIP "${_entry}" _entry)
      if(_entry STREQUAL "" OR _entry MATCHES "^#")
        continue()
      endif()
      string(REPLACE " | " ";" _parts "${_entry}")
      list(LENGTH _parts _count)
      if(NOT _count EQUAL 3)
        list(APPEND _bad_entries "cmake/ByNameCalls.txt: not \"<file> | <text> | <reason>\": ${_entry}")
        continue()
      endif()
      list(GET _parts 2 _reason)
      string(STRIP "${_reason}" _reason)
      if(_reason STREQUAL "")
        list(APPEND _bad_entries "cmake/ByNameCalls.txt: no reason: ${_entry}")
        continue()
      endif()
      list(APPEND _exceptions "${_entry}")
    endforeach()
  endif()
  set(_used)
  set(_found)
  foreach(_folder IN LISTS _hbk_byname_folders)
    if(NOT IS_DIRECTORY ${root}/${_folder})
      continue()
    endif()
    file(GLOB_RECURSE _files RELATIVE ${root} ${root}/${_folder}/*.h ${root}/${_folder}/*.cpp ${root}/${_folder}/*.c)
    foreach(_file IN LISTS _files)
      file(STRINGS ${root}/${_file} _all REGEX "chown|chmod|setxattr|acl_|AT_FDCWD|open|creat|fstream")
      foreach(_line IN LISTS _all)
        string(STRIP "${_line}" _text)
        if(_text MATCHES "^//" OR _text MATCHES "^\\*")
          continue()
        endif()
        set(_hit 0)
        # A comment beside the call says nothing of its flags.
        string(REGEX REPLACE "//.*$" "" _code "${_text}")
        if(_code MATCHES "${_call}" OR _code MATCHES "${_at_cwd}" OR _code MATCHES "${_other}")
          set(_hit 1)
        elseif(_code MATCHES "${_open}" AND NOT _code MATCHES "O_NOFOLLOW|O_TMPFILE")
          set(_hit 1)
        endif()
        if(NOT _hit)
          continue()
        endif()
        hbk_by_name_excepted(${_file} "${_text}" "${_exceptions}" _excepted _used)
        if(NOT _excepted)
          string(REPLACE ";" "" _text "${_text}")
          list(APPEND _found "${_file}: ${_text}")
        endif()
      endforeach()
      hbk_by_name_open_statements(${root} ${_file} "${_open_call}" "${_exceptions}" _more _more_used)
      list(APPEND _found ${_more})
      list(APPEND _used ${_more_used})
    endforeach()
  endforeach()
  foreach(_entry IN LISTS _exceptions)
    if(NOT _entry IN_LIST _used)
      string(REPLACE ";" "" _shown "${_entry}")
      list(APPEND _bad_entries "cmake/ByNameCalls.txt: matches no line: ${_shown}")
    endif()
  endforeach()
  # A call both checks name is said once.
  if(_found)
    list(REMOVE_DUPLICATES _found)
  endif()
  list(APPEND _found ${_bad_entries})
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

function(hbk_check_by_name_calls root)
  hbk_by_name_violations(${root} _found)
  if(_found)
    list(JOIN _found "\n  " _msg)
    message(FATAL_ERROR "An owner, mode, ACL, attribute or time is set by name, or a file opened for writing "
      "by a name that may be a link, below the client (finish what you write through the descriptor you made "
      "it with: fchown, fchmod, acl_set_fd, fsetxattr, futimens, and open with O_NOFOLLOW; a call that must "
      "stay by name is a line of cmake/ByNameCalls.txt with its reason):\n  ${_msg}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/LayoutScript.cmake)
  hbk_layout_script(hbk_check_by_name_calls "By-name calls: none below the client but the listed exceptions")
endif()
