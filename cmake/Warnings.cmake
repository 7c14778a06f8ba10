# Every target of ours builds warning-free under the same strict set.
add_library(z8x_warnings INTERFACE)
target_compile_options(z8x_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror=return-type)
if(Z8X_WERROR)
  target_compile_options(z8x_warnings INTERFACE -Werror)
endif()
