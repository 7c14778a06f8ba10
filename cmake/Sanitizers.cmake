# One sanitizer set per build tree: mixing ASan and TSan in one binary is not possible.
if(Z8X_SANITIZE)
  add_compile_options(-fsanitize=${Z8X_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${Z8X_SANITIZE})
  if(Z8X_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
