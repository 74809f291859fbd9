# One sanitizer set applies to the whole build so that every library and test agrees on it.
if(KIT_SANITIZE)
  set(_kit_san_flags "-fsanitize=${KIT_SANITIZE}" -fno-omit-frame-pointer -g)
  if(KIT_SANITIZE MATCHES "undefined")
    list(APPEND _kit_san_flags -fno-sanitize-recover=all -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${_kit_san_flags})
  add_link_options("-fsanitize=${KIT_SANITIZE}")
endif()
