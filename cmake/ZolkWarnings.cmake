# Every target of ours links zolk::warnings: one set of flags, kept clean.
add_library(zolk_warnings INTERFACE)
add_library(zolk::warnings ALIAS zolk_warnings)
target_compile_options(zolk_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wpedantic
    $<$<BOOL:${ZOLK_WERROR}>:-Werror>)

if(ZOLK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
