# Configure-time checks of the house layout:
#  - no two headers of the project share a file name (an include names the
#    folder, but a file name alone must still say which class it holds);
#  - a header under a library's private/ folder is included only by that
#    library's own files;
#  - an engine folder of libhbk includes no other engine's folder
#    (EngineLayoutCheck.cmake);
#  - reports name their levels and only libbase/ reaches the system
#    (HouseRulesCheck.cmake);
#  - no operation type number outside the table of operation kinds
#    (OperationKindsCheck.cmake);
#  - nothing below the client sets an owner, mode, ACL, attribute or time
#    by name, or opens for writing without O_NOFOLLOW, but the listed
#    exceptions (ByNameCallsCheck.cmake, ByNameCalls.txt).
set(_hbk_roots libbase libhbkl libhbk libhbki textextract guiwidgets guiviews guiclient cli hbkserver tests bench fuzz)
set(_hbk_headers)
set(_hbk_files)
foreach(_root IN LISTS _hbk_roots)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_root})
    file(GLOB_RECURSE _h CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/${_root}/*.h)
    file(GLOB_RECURSE _c CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/${_root}/*.cpp)
    list(APPEND _hbk_headers ${_h})
    list(APPEND _hbk_files ${_h} ${_c})
  endif()
endforeach()

set(_hbk_seen)
set(_hbk_clash)
foreach(_h IN LISTS _hbk_headers)
  get_filename_component(_name ${_h} NAME)
  string(MAKE_C_IDENTIFIER "${_name}" _key)
  if(DEFINED _hbk_first_${_key})
    list(APPEND _hbk_clash "${_name}: ${_hbk_first_${_key}} and ${_h}")
  else()
    set(_hbk_first_${_key} ${_h})
  endif()
endforeach()
if(_hbk_clash)
  list(JOIN _hbk_clash "\n  " _msg)
  message(FATAL_ERROR "Two headers share a name:\n  ${_msg}")
endif()

set(_hbk_leaks)
foreach(_f IN LISTS _hbk_files)
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${_f} _incs REGEX "^#include \"[^\"]*/private/")
  if(_incs)
    string(REGEX MATCH "^[^/]+" _lib ${_f})
    foreach(_inc IN LISTS _incs)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" _path "${_inc}")
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_lib}/${_path})
        list(APPEND _hbk_leaks "${_f} includes ${_path}")
      endif()
    endforeach()
  endif()
endforeach()
if(_hbk_leaks)
  list(JOIN _hbk_leaks "\n  " _msg)
  message(FATAL_ERROR "A private header is included outside its library:\n  ${_msg}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/EngineLayoutCheck.cmake)
hbk_check_engine_layout(${CMAKE_CURRENT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/HouseRulesCheck.cmake)
hbk_check_house_rules(${CMAKE_CURRENT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/OperationKindsCheck.cmake)
hbk_check_operation_kinds(${CMAKE_CURRENT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/ByNameCallsCheck.cmake)
hbk_check_by_name_calls(${CMAKE_CURRENT_SOURCE_DIR})
# A change of the list or of a file it names is checked again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ByNameCalls.txt)
