# Warnings and sanitizers apply to every target of the project (not to the dependencies).
add_compile_options(-Wall -Wextra)
if(BJ_WERROR)
  add_compile_options(-Werror)
endif()
if(BJ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
