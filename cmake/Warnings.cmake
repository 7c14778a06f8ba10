# Every target of ours builds warning-free under the same strict set, with GCC
# and clang alike. Third-party code (Qt's headers, GoogleTest) comes in as
# system headers, which these do not reach.
add_library(z8x_warnings INTERFACE)
target_compile_options(z8x_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wsuggest-override
  -Werror=return-type)
if(Z8X_WERROR)
  target_compile_options(z8x_warnings INTERFACE -Werror)
endif()
