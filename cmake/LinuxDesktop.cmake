# What a Linux desktop needs beside the programs: the desktop entry, the .z8x
# type, the icons, the manual page and the software centres' metainfo. The same
# rules serve the Debian package (debian/, staged under DESTDIR with prefix /usr)
# and a per-user `cmake --install build/release --prefix ~/.local`.
include(GNUInstallDirs)

set(z8x_res ${PROJECT_SOURCE_DIR}/res)
set(z8x_linux ${PROJECT_SOURCE_DIR}/packaging/linux)

# The desktop entry. A launcher searches the session's PATH, which holds the
# system's folders but not always ~/.local/bin (Debian adds it only when it
# existed at login): outside those, Exec names the installed program.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${z8x_res}/z8x33.desktop)
install(CODE "set(z8x_desktop_template \"${z8x_res}/z8x33.desktop\")
  set(z8x_desktop_staged \"${PROJECT_BINARY_DIR}/install/z8x33.desktop\")
  set(z8x_bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(z8x_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  set(z8x_default_path /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin)
  cmake_path(ABSOLUTE_PATH z8x_bindir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE z8x_bin)
  file(READ "${z8x_desktop_template}" z8x_entry)
  # (An install script runs with no policies set: no IN_LIST.)
  list(FIND z8x_default_path "${z8x_bin}" z8x_on_path)
  if(z8x_on_path EQUAL -1)
    # Quoted as the desktop entry format asks: \, ", ` and $ escaped inside
    # the quotes, and every backslash doubled once more for the file.
    string(REPLACE "\\" "\\\\\\\\" z8x_quoted "${z8x_bin}/z8x33")
    string(REPLACE "\"" "\\\\\"" z8x_quoted "${z8x_quoted}")
    string(REPLACE "`" "\\\\`" z8x_quoted "${z8x_quoted}")
    string(REPLACE "$" "\\\\$" z8x_quoted "${z8x_quoted}")
    string(REPLACE "\nExec=z8x33 " "\nExec=\"${z8x_quoted}\" " z8x_entry "${z8x_entry}")
  endif()
  file(WRITE "${z8x_desktop_staged}" "${z8x_entry}")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${z8x_datadir}/applications" TYPE FILE FILES "${z8x_desktop_staged}")
]])

include(${CMAKE_CURRENT_LIST_DIR}/FileManagerMenus.cmake)

# The type of scrambled files; named after the package, as shared-mime-info asks.
install(FILES ${z8x_linux}/z8x33-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME z8x33.xml)

# The application's icon, and the scrambled files' own.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${z8x_res}/icons/hicolor/${size}x${size}/apps/z8x33.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  install(FILES ${z8x_res}/icons/hicolor/${size}x${size}/mimetypes/application-x-z8x.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes)
endforeach()
install(FILES ${z8x_res}/z8x33.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${z8x_res}/application-x-z8x.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)

# The manual page and the software centres' description, with this release's
# version, date and texts filled in.
configure_file(${z8x_linux}/z8x33.1.in ${Z8X_GENERATED_DIR}/z8x33.1 @ONLY)
configure_file(${z8x_linux}/metainfo.xml.in ${Z8X_GENERATED_DIR}/${Z8X_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${Z8X_GENERATED_DIR}/z8x33.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${Z8X_GENERATED_DIR}/${Z8X_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A plain `cmake --install` (not a package's staging, where Debian's triggers
# do it) refreshes the databases that make file managers see the type and the
# icons. Last, so every file is in place.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(z8x_share "${CMAKE_INSTALL_PREFIX}/share")
    find_program(Z8X_UPDATE_MIME update-mime-database)
    find_program(Z8X_UPDATE_DESKTOP update-desktop-database)
    find_program(Z8X_UPDATE_ICONS gtk-update-icon-cache)
    if(Z8X_UPDATE_MIME)
      execute_process(COMMAND "${Z8X_UPDATE_MIME}" "${z8x_share}/mime")
    endif()
    if(Z8X_UPDATE_DESKTOP)
      execute_process(COMMAND "${Z8X_UPDATE_DESKTOP}" -q "${z8x_share}/applications")
    endif()
    # Only a theme folder with its index has a cache to refresh.
    if(Z8X_UPDATE_ICONS AND EXISTS "${z8x_share}/icons/hicolor/index.theme")
      execute_process(COMMAND "${Z8X_UPDATE_ICONS}" -q -t "${z8x_share}/icons/hicolor")
    endif()
  endif()
]])

# Takes away again what the last `cmake --install` of this tree put in place
# (install_manifest.txt) and refreshes the same databases.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DZ8X_MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DZ8X_MADE=${PROJECT_BINARY_DIR}/install_made.txt -P ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake
  COMMENT "Removing the files of the last cmake --install"
  VERBATIM)
