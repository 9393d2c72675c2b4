# The engine folders of libhbk are siblings: a file of an engine folder
# (size/, dup/, search/, classify/, integrity/ and every folder added beside
# them) includes its own folder, engine/ (what every engine shares),
# reportstore/, search/ (the finders write search reports) and the libraries
# below, never another engine's folder. What two engines share moves down to
# engine/. The report store (reportstore/) includes no engine folder at all:
# it reaches the engines' report classes through the report registry and
# its hooks (reportstore/TRV_HbkReportRegistry.h).
#
# Included by LayoutCheck.cmake at configure time. Also a script, for the
# test of the check itself:
#   cmake -DHBK_LAYOUT_ROOT=<directory holding libhbk/> -P cmake/EngineLayoutCheck.cmake
# exits with an error naming every such include.
cmake_policy(SET CMP0057 NEW)

# The includes of <root>/libhbk/<engine>/ that reach another engine's
# folder, and those of <root>/libhbk/reportstore/ that reach an engine
# folder, as "libhbk/<file> includes <path>" in the list <out>.
function(hbk_engine_layout_violations root out)
  set(_shared engine reportstore search)
  file(GLOB _entries RELATIVE ${root}/libhbk ${root}/libhbk/*)
  set(_folders)
  foreach(_entry IN LISTS _entries)
    if(IS_DIRECTORY ${root}/libhbk/${_entry})
      list(APPEND _folders ${_entry})
    endif()
  endforeach()
  set(_found)
  foreach(_folder IN LISTS _folders)
    if(_folder STREQUAL "engine")
      continue()
    endif()
    # Folders this one may include besides its own.
    if(_folder STREQUAL "reportstore")
      set(_allowed engine)
    else()
      set(_allowed ${_shared})
    endif()
    file(GLOB_RECURSE _files RELATIVE ${root}
      ${root}/libhbk/${_folder}/*.h ${root}/libhbk/${_folder}/*.cpp)
    foreach(_file IN LISTS _files)
      file(STRINGS ${root}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
      foreach(_include IN LISTS _includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" _path "${_include}")
        string(REGEX MATCH "^[^/]+" _top "${_path}")
        if(_top IN_LIST _folders AND NOT _top STREQUAL _folder AND NOT _top IN_LIST _allowed)
          list(APPEND _found "${_file} includes ${_path}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

function(hbk_check_engine_layout root)
  hbk_engine_layout_violations(${root} _found)
  if(_found)
    list(JOIN _found "\n  " _msg)
    message(FATAL_ERROR "A folder of libhbk includes an engine folder it may not (an engine folder of libhbk "
      "includes only its own folder, engine/, reportstore/, search/ and the libraries below; move what "
      "two engines share to libhbk/engine/; reportstore/ includes only engine/ and the libraries below "
      "and reaches report types through reportstore/TRV_HbkReportRegistry.h):\n  ${_msg}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/LayoutScript.cmake)
  hbk_layout_script(hbk_check_engine_layout "Engine folders: no include of another engine's folder")
endif()
