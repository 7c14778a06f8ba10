# Runs inside cpack, on the staged files of the Debian package before they are
# packed: Debian wants manual pages and the changelog gzip-compressed (-9, and
# -n so the package does not change with the build's clock).
file(GLOB_RECURSE z8x_staged_man LIST_DIRECTORIES false
  "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]")
file(GLOB_RECURSE z8x_staged_changelog LIST_DIRECTORIES false
  "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/z8x33/changelog")
foreach(file IN LISTS z8x_staged_man z8x_staged_changelog)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT z8x_staged_changelog)
  message(FATAL_ERROR "DebianStaging: no share/doc/z8x33/changelog under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
