# The Windows packages, built in the mingw tree by the target windows_packages:
#   Z8X33-<version>-setup.exe  per-user NSIS installer
#   Z8X33-<version>-win64.zip  the same files, to run without installing
# both in <build>/packages. One list of files feeds both, and the uninstaller.

set(Z8X_WINDOWS_PACKAGES_DIR ${PROJECT_BINARY_DIR}/packages)
set(z8x_setup ${Z8X_WINDOWS_PACKAGES_DIR}/Z8X33-${PROJECT_VERSION}-setup.exe)
set(z8x_zip ${Z8X_WINDOWS_PACKAGES_DIR}/Z8X33-${PROJECT_VERSION}-win64.zip)
set(z8x_stage ${PROJECT_BINARY_DIR}/windows-package)
set(z8x_docs ${PROJECT_BINARY_DIR}/windows-docs)

# Signing, for whoever holds a code-signing certificate: a command that signs
# the file named by its last argument in place, e.g. a script around
#   osslsigncode sign -pkcs12 cert.p12 -readpass pass.txt -t http://timestamp.example -in F -out F.signed && mv F.signed F
# configured with -DZ8X_SIGN_COMMAND=/path/to/sign.sh. It signs both programs
# before they are packed, the uninstaller and the installer (makensis's
# !uninstfinalize and !finalize). Unset, nothing is signed.
set(Z8X_SIGN_COMMAND "" CACHE STRING "Command that signs a Windows program in place (the file is its last argument)")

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
# The notices the statically linked run-time libraries ask for.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt)
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt z8x_notices)
file(CONFIGURE OUTPUT ${z8x_docs}/THIRD-PARTY-NOTICES.txt CONTENT "${z8x_notices}" @ONLY NEWLINE_STYLE CRLF)
set(z8x_doc_files ${z8x_docs}/README.txt ${z8x_docs}/LICENSE.txt ${z8x_docs}/THIRD-PARTY-NOTICES.txt)

# The packaged files by name, and the commands that stage them.
set(z8x_names README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
set(z8x_stage_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${z8x_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${z8x_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${z8x_doc_files} ${z8x_stage})
foreach(program IN LISTS z8x_programs)
  list(PREPEND z8x_names ${program}.exe)
  list(APPEND z8x_stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${z8x_stage}/${program}.exe
    COMMAND ${CMAKE_STRIP} ${z8x_stage}/${program}.exe)
  if(Z8X_SIGN_COMMAND)
    separate_arguments(z8x_sign UNIX_COMMAND "${Z8X_SIGN_COMMAND}")
    list(APPEND z8x_stage_commands COMMAND ${z8x_sign} ${z8x_stage}/${program}.exe)
  endif()
endforeach()
set(z8x_nsis_sign_hooks "")
if(Z8X_SIGN_COMMAND)
  set(z8x_nsis_sign_hooks "!finalize '${Z8X_SIGN_COMMAND} \"%1\"'\n!uninstfinalize '${Z8X_SIGN_COMMAND} \"%1\"'\n")
endif()

# The command line's own file properties: version and publisher.
if(TARGET z8x33-cli)
  enable_language(RC)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/z8x33-cli.rc.in ${Z8X_GENERATED_DIR}/z8x33-cli.rc @ONLY)
  target_sources(z8x33-cli PRIVATE ${Z8X_GENERATED_DIR}/z8x33-cli.rc)
endif()
list(SORT z8x_names)

# The packed files' dates (the zip's entries, the installer's File records):
# SOURCE_DATE_EPOCH's when given (a package build), else the release's date
# from the changelog; never the build's. Their modes: fixed, whatever the umask.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP z8x_zip_date "%Y-%m-%d %H:%M:%S UTC" UTC)
else()
  set(z8x_zip_date "${Z8X_RELEASE_DATE} 00:00:00 UTC")
endif()
list(TRANSFORM z8x_names PREPEND "${z8x_stage}/" OUTPUT_VARIABLE z8x_stage_files)
set(z8x_stamp ${PROJECT_BINARY_DIR}/windows-package.stamp)
add_custom_command(OUTPUT ${z8x_stamp}
  ${z8x_stage_commands}
  COMMAND env TZ=UTC touch -m -d ${z8x_zip_date} -- ${z8x_stage_files}
  COMMAND ${CMAKE_COMMAND} -E touch ${z8x_stamp}
  DEPENDS ${z8x_programs} ${z8x_doc_files}
  COMMENT "Staging the Windows packages' files"
  VERBATIM)

add_custom_command(OUTPUT ${z8x_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${Z8X_WINDOWS_PACKAGES_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${z8x_zip}
  COMMAND chmod 0644 -- ${z8x_names}
  # A zip's dates are local times: the same zone for every build.
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${CMAKE_COMMAND} -E tar cf ${z8x_zip} --format=zip
          --mtime=${z8x_zip_date} -- ${z8x_names}
  WORKING_DIRECTORY ${z8x_stage}
  DEPENDS ${z8x_stamp}
  COMMENT "Packing ${z8x_zip}"
  VERBATIM)

# The installer's script: its file lines, and the texts escaped for NSIS.
set(z8x_nsis_install_files "")
set(z8x_nsis_delete_files "")
set(z8x_nsis_check_left "")
foreach(name IN LISTS z8x_names)
  string(APPEND z8x_nsis_install_files "  File \"${z8x_stage}/${name}\"\n")
  string(APPEND z8x_nsis_delete_files "  Delete \"$INSTDIR\\${name}\"\n")
  string(APPEND z8x_nsis_check_left "  IfFileExists \"$INSTDIR\\${name}\" 0 +2\n    StrCpy $R4 \"$R4$\\r$\\n$INSTDIR\\${name}\"\n")
endforeach()
foreach(lang en ko)
  string(REPLACE "$" "$$" z8x_text "${Z8X_NOT_ENCRYPTION_${lang}}")
  string(REPLACE "\"" "$\\\"" z8x_nsis_not_encryption_${lang} "${z8x_text}")
endforeach()
set(z8x_copyright "${Z8X_COPYRIGHT}")
# The .z8x type's icon in Z8X33.exe, by resource id.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/resource.h z8x_file_icon REGEX "^#define IDI_SCRAMBLED_FILE ")
string(REGEX REPLACE ".* ([0-9]+)$" "\\1" Z8X_FILE_ICON_ID "${z8x_file_icon}")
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
