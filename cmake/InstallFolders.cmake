# Before a plain `cmake --install` (not a package's staging) puts anything in
# place: which of the folders it fills, and which generated databases, are not
# there yet. The uninstall (cmake/Uninstall.cmake) takes away exactly those
# again, once nothing else is in them, and refreshes what was there before.
# Included before the programs' own install rules, so it runs first.
install(CODE "set(z8x_made_record \"${PROJECT_BINARY_DIR}/install_made.txt\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(z8x_prefix "${CMAKE_INSTALL_PREFIX}")
    set(z8x_folders bin share share/applications share/mime share/mime/packages share/metainfo
        share/man share/man/man1 share/man/ko share/man/ko/man1 share/icons share/icons/hicolor
        share/kservices5 share/kservices5/ServiceMenus share/kio share/kio/servicemenus
        share/file-manager share/file-manager/actions share/nemo share/nemo/actions
        share/nautilus-python share/nautilus-python/extensions)
    foreach(size 16x16 24x24 32x32 48x48 64x64 128x128 256x256 scalable)
      list(APPEND z8x_folders share/icons/hicolor/${size} share/icons/hicolor/${size}/apps
           share/icons/hicolor/${size}/mimetypes)
    endforeach()
    set(z8x_made "")
    if(EXISTS "${z8x_made_record}")
      file(STRINGS "${z8x_made_record}" z8x_made)
    endif()
    foreach(folder IN LISTS z8x_folders)
      if(NOT EXISTS "${z8x_prefix}/${folder}")
        list(APPEND z8x_made "${z8x_prefix}/${folder}")
      endif()
    endforeach()
    # The desktop's generated caches, where nothing made them yet.
    foreach(cache share/applications/mimeinfo.cache)
      if(NOT EXISTS "${z8x_prefix}/${cache}")
        list(APPEND z8x_made "${z8x_prefix}/${cache}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES z8x_made)
    list(JOIN z8x_made "\n" z8x_lines)
    file(WRITE "${z8x_made_record}" "${z8x_lines}\n")
  endif()
]])
