# The hardening Debian's dpkg-buildflags gives a package (hardening=+all), for
# every build of ours, so `scripts/run.sh`, the .deb and the Windows programs
# are built alike. Sanitizer builds go without: they are never shipped, and
# _FORTIFY_SOURCE hides faults from ASan.
option(Z8X_HARDENING "Build with stack protector, _FORTIFY_SOURCE, full RELRO / ASLR and DEP" ON)
if(NOT Z8X_HARDENING OR Z8X_SANITIZE)
  return()
endif()

add_compile_options(-fstack-protector-strong)
# _FORTIFY_SOURCE does nothing, and warns, without optimisation. dpkg-buildflags
# may have put it into CXXFLAGS already: a second, different value would warn.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE" AND NOT "$ENV{CPPFLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()

if(WIN32)
  # mingw-w64's gcc links its libssp for the stack protector and the _chk
  # functions; the PE flags ask Windows for ASLR (64-bit) and DEP.
  add_link_options(-fstack-protector-strong
    LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
  # No link time in the PE header: two builds of one source are the same bytes.
  add_link_options(LINKER:--no-insert-timestamp)
else()
  add_compile_options(-fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    add_compile_options(-fcf-protection)
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
