# The hardening of Debian's builds, as dpkg-buildflags gives it with hardening=+bindnow: format
# checks, fortified functions (from CPPFLAGS, which CMake does not read), the stack protector and
# full RELRO, on Linux. The sanitizer and fuzz builds go without: they check the code, not the
# program.
if(NOT WIN32 AND NOT TIDEWELL_SANITIZE AND NOT TIDEWELL_FUZZ)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Fortified functions need the optimizer; a Debug build has none.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
