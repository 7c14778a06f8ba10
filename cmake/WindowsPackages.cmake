# The Windows packages, built in the mingw tree by the target windows_packages:
#   Z8X33-<version>-setup.exe  per-user NSIS installer
#   Z8X33-<version>-win64.zip  the same files, to run without installing
# both in <build>/packages. One list of files feeds both, and the uninstaller.

set(Z8X_WINDOWS_PACKAGES_DIR ${PROJECT_BINARY_DIR}/packages)
set(z8x_setup ${Z8X_WINDOWS_PACKAGES_DIR}/Z8X33-${PROJECT_VERSION}-setup.exe)
set(z8x_zip ${Z8X_WINDOWS_PACKAGES_DIR}/Z8X33-${PROJECT_VERSION}-win64.zip)
set(z8x_stage ${PROJECT_BINARY_DIR}/windows-package)
set(z8x_docs ${PROJECT_BINARY_DIR}/windows-docs)

set(z8x_programs Z8X33)
if(TARGET z8x33-cli)
  list(APPEND z8x_programs z8x33-cli)
else()
  message(WARNING "z8x33-cli is not built for Windows: the installer and the zip will lack z8x33-cli.exe")
endif()

# Texts for Windows users: UTF-8 with a byte-order mark and CRLF, so that
# Notepad of any age shows the Korean.
string(ASCII 239 187 191 z8x_bom)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in z8x_readme)
file(CONFIGURE OUTPUT ${z8x_docs}/README.txt CONTENT "${z8x_bom}${z8x_readme}" @ONLY NEWLINE_STYLE CRLF)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE z8x_license)
file(CONFIGURE OUTPUT ${z8x_docs}/LICENSE.txt CONTENT "${z8x_license}" @ONLY NEWLINE_STYLE CRLF)
set(z8x_doc_files ${z8x_docs}/README.txt ${z8x_docs}/LICENSE.txt)

# The packaged files by name, and the commands that stage them.
set(z8x_names README.txt LICENSE.txt)
set(z8x_stage_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${z8x_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${z8x_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${z8x_doc_files} ${z8x_stage})
foreach(program IN LISTS z8x_programs)
  list(PREPEND z8x_names ${program}.exe)
  list(APPEND z8x_stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${z8x_stage}/${program}.exe
    COMMAND ${CMAKE_STRIP} ${z8x_stage}/${program}.exe)
endforeach()
list(SORT z8x_names)

set(z8x_stamp ${PROJECT_BINARY_DIR}/windows-package.stamp)
add_custom_command(OUTPUT ${z8x_stamp}
  ${z8x_stage_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${z8x_stamp}
  DEPENDS ${z8x_programs} ${z8x_doc_files}
  COMMENT "Staging the Windows packages' files"
  VERBATIM)

add_custom_command(OUTPUT ${z8x_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${Z8X_WINDOWS_PACKAGES_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${z8x_zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${z8x_stage} ${CMAKE_COMMAND} -E tar cf ${z8x_zip} --format=zip -- ${z8x_names}
  DEPENDS ${z8x_stamp}
  COMMENT "Packing ${z8x_zip}"
  VERBATIM)

# The installer's script: its file lines, and the texts escaped for NSIS.
set(z8x_nsis_install_files "")
set(z8x_nsis_delete_files "")
foreach(name IN LISTS z8x_names)
  string(APPEND z8x_nsis_install_files "  File \"${z8x_stage}/${name}\"\n")
  string(APPEND z8x_nsis_delete_files "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
foreach(lang en ko)
  string(REPLACE "$" "$$" z8x_text "${Z8X_NOT_ENCRYPTION_${lang}}")
  string(REPLACE "\"" "$\\\"" z8x_nsis_not_encryption_${lang} "${z8x_text}")
endforeach()
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE z8x_copyright REGEX "^Copyright ")
set(z8x_nsi ${PROJECT_BINARY_DIR}/installer.nsi)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in ${z8x_nsi} @ONLY)

find_program(Z8X_MAKENSIS makensis)
if(Z8X_MAKENSIS)
  add_custom_command(OUTPUT ${z8x_setup}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${Z8X_WINDOWS_PACKAGES_DIR}
    COMMAND ${Z8X_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${z8x_nsi}
    DEPENDS ${z8x_stamp} ${z8x_nsi} ${PROJECT_SOURCE_DIR}/res/z8x33.ico
    COMMENT "Building ${z8x_setup}"
    VERBATIM)
else()
  add_custom_command(OUTPUT ${z8x_setup}
    COMMAND ${CMAKE_COMMAND} -E echo "makensis is missing: install Debian's nsis (scripts/install-deps.sh)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()

add_custom_target(windows_packages DEPENDS ${z8x_zip} ${z8x_setup})
