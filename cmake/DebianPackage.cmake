# The Debian package, made from the Release tree with `cpack -G DEB`:
# z8x33_<version>_amd64.deb in <build>/packages. Everything it holds comes from
# the install rules, so `cmake --install` and the package never differ.
include(GNUInstallDirs)

# /usr/share/doc/z8x33: the licence in Debian's machine-readable form, and the
# changelog (compressed while the package is staged, see DebianStaging.cmake).
set(Z8X_DEB_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/z8x33)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE z8x_license_lines)
set(z8x_license_body "")
set(z8x_copyright_holders "")
foreach(line IN LISTS z8x_license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(z8x_copyright_holders "${CMAKE_MATCH_1}")
  elseif(z8x_copyright_holders)  # the permission text follows the copyright line
    if(line STREQUAL "")
      string(APPEND z8x_license_body " .\n")
    else()
      string(APPEND z8x_license_body " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" z8x_license_body "${z8x_license_body}")
string(REGEX REPLACE "\n$" "" z8x_license_body "${z8x_license_body}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/copyright.in ${Z8X_GENERATED_DIR}/copyright @ONLY)
install(FILES ${Z8X_GENERATED_DIR}/copyright ${Z8X_CHANGELOG} DESTINATION ${Z8X_DEB_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME z8x33)
# CPack would drop the fourth number of the version on its own.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${Z8X_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${Z8X_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian shows the description on 80-column terminals: words wrapped at 79.
# (The words are a CMake list on the way: a text with ';' would lose it.)
function(z8x_wrap_words out text)
  string(REPLACE " " ";" words "${text}")
  set(wrapped "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER 79)
      string(APPEND wrapped "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out} "${wrapped}${line}" PARENT_SCOPE)
endfunction()

# The summary is project()'s DESCRIPTION; this is the text below it.
string(CONCAT z8x_about
  "Z8X33 turns files into a scrambled twin beside them (name.ext becomes name.ext.z8x, "
  "of the same length, with no header) that ordinary programs cannot open, and restores "
  "scrambled files to the originals byte for byte. Drag files onto its window (Korean "
  "user interface) and press Start. The command-line tool z8x33-cli does the same from "
  "a shell or a script.")
z8x_wrap_words(z8x_about "${z8x_about}")
z8x_wrap_words(z8x_not_encryption "${Z8X_NOT_ENCRYPTION_en}")
set(CPACK_PACKAGE_DESCRIPTION "${z8x_about}\n\n${z8x_not_encryption}")

# lintian: no error and no warning is left (tests/package/check-deb.sh fails on
# either). Its information tags stay, knowingly:
#   hardening-no-bindnow, hardening-no-fortify-functions: the project's own
#     compiler flags, not dpkg-buildflags';
#   binary-has-unneeded-section .comment: CPack strips with a plain strip;
#   spelling-error-in-binary "anothe": two string literals laid end to end in
#     the binary, read as one ("...In use by another program").
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # z8x33_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Korean; without one of these fonts they show as boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian wants manual pages and the changelog compressed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)

include(CPack)
