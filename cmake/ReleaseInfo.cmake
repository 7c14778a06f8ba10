# What every package says about this release, taken from project() and from
# packaging/changelog, so the version is written in one place only.

set(Z8X_VENDOR "The Z8X33 authors")
# No public mail address exists yet; a reserved domain keeps the packages from
# naming a stranger's. Set it together with HOMEPAGE_URL in project().
set(Z8X_MAINTAINER "${Z8X_VENDOR} <authors@z8x33.example>")
# Software centres want a reverse-domain id: the home page's host, reversed.
set(Z8X_APPSTREAM_ID "example.z8x33.z8x33")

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

# The screenshot software centres show: the picture kept in the repository.
set(Z8X_SCREENSHOT_URL "${PROJECT_HOMEPAGE_URL}/docs/screenshot-linux.png")
