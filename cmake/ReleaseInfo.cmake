# What every package says about this release, taken from project() and from
# packaging/changelog, so the version is written in one place only.

set(Z8X_VENDOR "The Z8X33 authors")
# No public mail address exists yet; a reserved domain keeps the packages from
# naming a stranger's. Set it together with HOMEPAGE_URL in project().
set(Z8X_MAINTAINER "${Z8X_VENDOR} <authors@z8x33.example>")
# Software centres want a reverse-domain id: the home page's host, reversed.
set(Z8X_APPSTREAM_ID "example.z8x33.z8x33")

# The class Explorer's verb drops a selection on (Z8X33.exe serves it): ours,
# and fixed for good, since every installed version registers it.
set(Z8X_DROP_TARGET_CLSID "{C7529545-E5B7-456B-902F-AC87C31BA732}")

# The copyright line every package and program's properties show, from LICENSE.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE Z8X_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

set(Z8X_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/res/z8x33_version.h.in ${Z8X_GENERATED_DIR}/z8x33_version.h @ONLY)

# The changelog's newest entry names the version it describes and its date; a
# version raised without an entry for it is a release nobody described.
set(Z8X_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${Z8X_CHANGELOG})
file(STRINGS ${Z8X_CHANGELOG} z8x_changelog_head LIMIT_COUNT 1)
if(NOT z8x_changelog_head MATCHES "^z8x33 \\(([^)]+)\\)")
  message(FATAL_ERROR "${Z8X_CHANGELOG}: the first line is not a changelog entry's heading")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${Z8X_CHANGELOG}: the newest entry is for ${CMAKE_MATCH_1}, "
    "the project's version is ${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()

# The Debian package's own changelog packs this same version (with a Debian
# revision after the dash).
set(z8x_debian_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${z8x_debian_changelog})
file(STRINGS ${z8x_debian_changelog} z8x_debian_head LIMIT_COUNT 1)
if(NOT z8x_debian_head MATCHES "^z8x33 \\(([^)-]+)-[^)]+\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${z8x_debian_changelog}: the newest entry does not package ${PROJECT_VERSION} "
    "(dch -v ${PROJECT_VERSION}-1 adds one)")
endif()

# The newest entry's items, as the release notes software centres show:
# each "  * " item (with its continuation lines) becomes one <li>.
file(STRINGS ${Z8X_CHANGELOG} z8x_changelog_lines)
set(z8x_items "")
set(z8x_item "")
set(z8x_in_entry FALSE)
foreach(line IN LISTS z8x_changelog_lines)
  if(line MATCHES "^ -- ")
    break()
  elseif(line MATCHES "^  \\* (.*)$")
    if(z8x_item)
      list(APPEND z8x_items "${z8x_item}")
    endif()
    set(z8x_item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    (.*)$" AND z8x_item)
    string(APPEND z8x_item " ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(z8x_item)
  list(APPEND z8x_items "${z8x_item}")
endif()
if(NOT z8x_items)
  message(FATAL_ERROR "${Z8X_CHANGELOG}: the newest entry has no \"  * \" item to describe the release")
endif()
set(Z8X_RELEASE_NOTES "")
foreach(item IN LISTS z8x_items)
  string(REPLACE "&" "&amp;" item "${item}")
  string(REPLACE "<" "&lt;" item "${item}")
  string(REPLACE ">" "&gt;" item "${item}")
  string(APPEND Z8X_RELEASE_NOTES "          <li>${item}</li>\n")
endforeach()
string(STRIP "${Z8X_RELEASE_NOTES}" Z8X_RELEASE_NOTES)

# The entry's sign-off line carries an RFC 2822 date; AppStream wants YYYY-MM-DD.
file(STRINGS ${Z8X_CHANGELOG} z8x_signoff REGEX "^ -- " LIMIT_COUNT 1)
if(NOT z8x_signoff MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${Z8X_CHANGELOG}: the newest entry's sign-off line has no date")
endif()
set(z8x_day ${CMAKE_MATCH_1})
set(z8x_month_name ${CMAKE_MATCH_2})
set(z8x_year ${CMAKE_MATCH_3})
set(z8x_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND z8x_months "${z8x_month_name}" z8x_month)
if(z8x_month EQUAL -1)
  message(FATAL_ERROR "${Z8X_CHANGELOG}: '${z8x_month_name}' is not a month")
endif()
math(EXPR z8x_month "${z8x_month} + 1")
string(REGEX REPLACE "^(.)$" "0\\1" z8x_month "${z8x_month}")
string(REGEX REPLACE "^(.)$" "0\\1" z8x_day "${z8x_day}")
set(Z8X_RELEASE_DATE "${z8x_year}-${z8x_month}-${z8x_day}")

# What scrambling is not, said the same way by every place that tells users.
foreach(lang en ko)
  set(z8x_text_file ${PROJECT_SOURCE_DIR}/packaging/not-encryption.${lang}.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${z8x_text_file})
  file(READ ${z8x_text_file} z8x_text)
  string(STRIP "${z8x_text}" Z8X_NOT_ENCRYPTION_${lang})
endforeach()

# The screenshot software centres show: the picture kept in the repository,
# and its size, which they use to lay out the page before it arrives.
set(z8x_screenshot ${PROJECT_SOURCE_DIR}/docs/screenshot-linux.png)
set(Z8X_SCREENSHOT_URL "${PROJECT_HOMEPAGE_URL}/docs/screenshot-linux.png")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${z8x_screenshot})
file(READ ${z8x_screenshot} z8x_png_header LIMIT 24 HEX)
# A PNG's IHDR: width and height, big-endian, at bytes 16 and 20.
string(SUBSTRING "${z8x_png_header}" 32 8 z8x_width_hex)
string(SUBSTRING "${z8x_png_header}" 40 8 z8x_height_hex)
math(EXPR Z8X_SCREENSHOT_WIDTH "0x${z8x_width_hex}")
math(EXPR Z8X_SCREENSHOT_HEIGHT "0x${z8x_height_hex}")
