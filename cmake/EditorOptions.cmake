# Compiler settings shared by every target of the project.
add_compile_options(-Wall -Wextra)
if(EDITOR_WERROR)
  add_compile_options(-Werror)
endif()

if(EDITOR_SANITIZE)
  set(EDITOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${EDITOR_SANITIZER_FLAGS})
  add_link_options(${EDITOR_SANITIZER_FLAGS})
endif()

if(EDITOR_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "EDITOR_LIBFUZZER needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
