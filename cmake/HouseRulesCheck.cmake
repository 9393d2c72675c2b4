# House rules the build keeps, beside the layout checks:
#  - a report names its level (TRV_LEVEL_ERROR, TRV_LEVEL_WARNING, ...),
#    never a bare number: TRV_REPORT(5, ...) says nothing to a reader and
#    silently changes meaning if the levels ever move;
#  - only libbase/ includes the system's headers for files, processes,
#    users, time and threads, and the third-party libraries that give a
#    platform service: everyone else calls libbase.
# Tests, benchmarks and fuzz targets may reach the system directly (their
# fixtures make files, fork programs and send signals).
#
# Included by LayoutCheck.cmake at configure time. Also a script, for the
# test of the check itself:
#   cmake -DHBK_LAYOUT_ROOT=<directory holding the libraries> -P cmake/HouseRulesCheck.cmake
# exits with an error naming every file that breaks a rule.

cmake_policy(SET CMP0007 NEW)

set(_hbk_house_roots libbase libhbkl libhbk libhbki textextract guiwidgets guiviews guiclient cli hbkserver)
set(_hbk_platform_headers
  "unistd|fcntl|dirent|pthread|pwd|grp|signal|spawn|poll|termios|dlfcn|syslog|ftw|glob|utime|sched|semaphore"
  "|sys/[^>]+|linux/[^>]+|security/[^>]+|openssl/[^>]+|curl/[^>]+|microhttpd|pugixml|sql|sqlext|hpdf|xlsxwriter"
  "|zlib|minizip/[^>]+|acl/[^>]+|libexif/[^>]+|libsmbclient|pcre2|liburing|systemd/[^>]+")
string(JOIN "" _hbk_platform_headers ${_hbk_platform_headers})

# The broken rules below <root> as "<file>: <what>" in the list <out>.
function(hbk_house_rule_violations root out)
  set(_found)
  foreach(_lib IN LISTS _hbk_house_roots)
    if(NOT EXISTS ${root}/${_lib})
      continue()
    endif()
    file(GLOB_RECURSE _files RELATIVE ${root} ${root}/${_lib}/*.h ${root}/${_lib}/*.cpp)
    foreach(_file IN LISTS _files)
      file(STRINGS ${root}/${_file} _levels REGEX "TRV_REPORT\\([ \t]*[0-9]")
      foreach(_line IN LISTS _levels)
        string(STRIP "${_line}" _line)
        string(REPLACE ";" "" _line "${_line}")
        list(APPEND _found "${_file}: a numeric report level: ${_line}")
      endforeach()
      if(NOT _lib STREQUAL "libbase")
        file(STRINGS ${root}/${_file} _includes
          REGEX "^[ \t]*#[ \t]*include[ \t]*<(${_hbk_platform_headers})(\\.h)?>")
        foreach(_line IN LISTS _includes)
          string(STRIP "${_line}" _line)
          list(APPEND _found "${_file}: a system header outside libbase/: ${_line}")
        endforeach()
      endif()
    endforeach()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

function(hbk_check_house_rules root)
  hbk_house_rule_violations(${root} _found)
  if(_found)
    list(JOIN _found "\n  " _msg)
    message(FATAL_ERROR "The house rules are broken (name report levels: TRV_LEVEL_DEBUG, TRV_LEVEL_INFO, "
      "TRV_LEVEL_WARNING, TRV_LEVEL_ERROR; reach the system through libbase/):\n  ${_msg}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/LayoutScript.cmake)
  hbk_layout_script(hbk_check_house_rules "House rules: named report levels, system headers only in libbase/")
endif()
