# "Z8X33로 변환" in the file managers' context menus: Dolphin's service menu
# (KDE Frameworks 5 and 6), Nautilus' Python extension, Nemo's action and the
# file-manager-actions format (Caja, PCManFM-Qt). Each starts `z8x33 -- FILES`;
# outside the system's PATH (a per-user install) each names the installed
# program in its own format's quoting. Included by LinuxDesktop.cmake.
set(z8x_menus ${PROJECT_SOURCE_DIR}/packaging/linux/menus)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${z8x_menus}/z8x33-servicemenu.desktop ${z8x_menus}/z8x33-actions.desktop
  ${z8x_menus}/z8x33.nemo_action ${z8x_menus}/z8x33-nautilus.py)
install(CODE "set(z8x_menus \"${z8x_menus}\")
  set(z8x_menus_staged \"${PROJECT_BINARY_DIR}/install/menus\")")
install(CODE [[
  set(z8x_default_path /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin)
  cmake_path(ABSOLUTE_PATH z8x_bindir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE z8x_bin)
  list(FIND z8x_default_path "${z8x_bin}" z8x_on_path)
  set(z8x_program "${z8x_bin}/z8x33")
  # A desktop entry's Exec (Dolphin): in double quotes with \ " ` $ escaped,
  # every backslash doubled once more for the file.
  string(REPLACE "\\" "\\\\\\\\" z8x_desktop_quoted "${z8x_program}")
  string(REPLACE "\"" "\\\\\"" z8x_desktop_quoted "${z8x_desktop_quoted}")
  string(REPLACE "`" "\\\\`" z8x_desktop_quoted "${z8x_desktop_quoted}")
  string(REPLACE "$" "\\\\$" z8x_desktop_quoted "${z8x_desktop_quoted}")
  set(z8x_desktop_quoted "\"${z8x_desktop_quoted}\"")
  # A shell word as GLib splits commands (Nemo, file-manager-actions): in
  # single quotes, ' as '\'', every backslash doubled for the key file.
  string(REPLACE "'" "'\\''" z8x_shell_quoted "${z8x_program}")
  string(REPLACE "\\" "\\\\" z8x_shell_quoted "${z8x_shell_quoted}")
  set(z8x_shell_quoted "'${z8x_shell_quoted}'")
  # A Python string.
  string(REPLACE "\\" "\\\\" z8x_python_quoted "${z8x_program}")
  string(REPLACE "\"" "\\\"" z8x_python_quoted "${z8x_python_quoted}")
  set(z8x_python_quoted "\"${z8x_python_quoted}\"")

  function(z8x_install_menu template folder name with_program permissions)
    file(READ "${z8x_menus}/${template}" text)
    if(z8x_on_path EQUAL -1)
      string(REPLACE "${ARGV5}" "${with_program}" text "${text}")
    endif()
    file(WRITE "${z8x_menus_staged}/${folder}/${name}" "${text}")
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${z8x_datadir}/${folder}" TYPE FILE
         FILE_PERMISSIONS ${permissions} FILES "${z8x_menus_staged}/${folder}/${name}")
    # file(INSTALL) notes the file in this scope's manifest; the uninstall reads the caller's.
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
  endfunction()
  set(z8x_file OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(z8x_program_file OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(z8x_exec "\nExec=z8x33 ")
  z8x_install_menu(z8x33-servicemenu.desktop kservices5/ServiceMenus z8x33.desktop
                   "\nExec=${z8x_desktop_quoted} " "${z8x_file}" "${z8x_exec}")
  # KF6 reads a service menu outside the system's folders only when it is
  # executable; in /usr it need not be (and a package's data stays plain).
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(z8x_kf6_file ${z8x_file})
  else()
    set(z8x_kf6_file ${z8x_program_file})
  endif()
  z8x_install_menu(z8x33-servicemenu.desktop kio/servicemenus z8x33.desktop
                   "\nExec=${z8x_desktop_quoted} " "${z8x_kf6_file}" "${z8x_exec}")
  z8x_install_menu(z8x33-actions.desktop file-manager/actions z8x33.desktop
                   "\nExec=${z8x_shell_quoted} " "${z8x_file}" "${z8x_exec}")
  z8x_install_menu(z8x33.nemo_action nemo/actions z8x33.nemo_action
                   "\nExec=${z8x_shell_quoted} " "${z8x_file}" "${z8x_exec}")
  z8x_install_menu(z8x33-nautilus.py nautilus-python/extensions z8x33-nautilus.py
                   "\nPROGRAM = ${z8x_python_quoted}\n" "${z8x_file}" "\nPROGRAM = \"z8x33\"\n")
]])
