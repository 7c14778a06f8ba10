# Fails when a source file under FOLDER includes, with quotes, a file of a
# folder of src/ that is not in ALLOWED (comma-separated: "app,platform").
# Includes without a folder (the file's neighbours, res/) and system headers
# are not looked at.
#   cmake -DFOLDER=src/ui/qt -DALLOWED=ui/qt,app,platform -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${ALLOWED}")
file(GLOB_RECURSE files "${FOLDER}/*.h" "${FOLDER}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "${FOLDER}: no source files to check")
endif()
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    # A window's folder is two deep: ui/qt, ui/win32.
    if(header MATCHES "^(ui/[^/]+)/")
      set(module "${CMAKE_MATCH_1}")
    else()
      string(REGEX REPLACE "/.*$" "" module "${header}")
    endif()
    if(NOT module IN_LIST allowed)
      file(RELATIVE_PATH name "${FOLDER}" "${file}")
      string(APPEND refused "\n  ${name}: includes ${header}")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "${FOLDER} may include only ${ALLOWED}:${refused}")
endif()
