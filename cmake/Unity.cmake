# Unity builds: the source files of one folder (<library>/<folder>/, its
# subfolders included) are compiled a batch at a time, so that the fixed cost
# of a compile (loading the precompiled header, the standard library's
# templates, the sanitizer instrumentation's set-up) is paid once per batch
# instead of once per file. A batch holds files of one folder only: a file
# added to a folder changes that folder's batches and no other. Names in a
# file's anonymous namespace (and its static functions and macros) are then
# seen by its batch neighbours and need to be unique within the folder.
#
# hbk_unity_groups(target root dir skip batch files...): root is the directory
# the skip list's entries are relative to ("libhbk/size/" names a folder,
# "libbase/fs/TRV_X.cpp" one file); those are compiled file by file.
function(hbk_unity_groups target root dir skip batch)
  # Each file's folder; then each folder's files dealt into as few batches as
  # the batch size allows, of nearly equal sizes.
  set(_folders "")
  foreach(_file ${ARGN})
    file(RELATIVE_PATH _top ${root} ${_file})
    set(_skip OFF)
    foreach(_prefix ${skip})
      string(FIND "${_top}" "${_prefix}" _at)
      if(_at EQUAL 0)
        set(_skip ON)
      endif()
    endforeach()
    if(_skip)
      set_source_files_properties(${_file} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    file(RELATIVE_PATH _rel ${root}/${dir} ${_file})
    string(REGEX REPLACE "/.*" "" _folder "${_rel}")
    if(_folder STREQUAL _rel)
      set(_folder top)
    endif()
    string(MAKE_C_IDENTIFIER "${_folder}" _folder)
    list(APPEND _folders ${_folder})
    list(APPEND _files_${_folder} ${_file})
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  foreach(_folder ${_folders})
    list(LENGTH _files_${_folder} _n)
    math(EXPR _batches "(${_n} + ${batch} - 1) / ${batch}")
    set(_i 0)
    foreach(_file ${_files_${_folder}})
      math(EXPR _batch "${_i} * ${_batches} / ${_n}")
      math(EXPR _i "${_i} + 1")
      set_source_files_properties(${_file} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP ${_folder}_${_batch})
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A helper that a neighbour's overload of the same name took every call
  # from is left unused: an error, so that no file silently calls another
  # file's helper. A type in a file's anonymous namespace is no longer in the
  # main file of its translation unit, which GCC warns about where it is used.
  target_compile_options(${target} PRIVATE -Werror=unused-function)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
