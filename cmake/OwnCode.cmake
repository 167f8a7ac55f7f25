# Compile options for the project's own targets (never for outside code).
add_library(dw_options INTERFACE)
target_compile_options(dw_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
if(DW_WERROR)
  target_compile_options(dw_options INTERFACE -Werror)
endif()
target_include_directories(dw_options INTERFACE ${PROJECT_SOURCE_DIR})

if(DW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# dw_library(name SOURCES ... DEPS ...): a static library of our own code.
function(dw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC dw_options ${ARG_DEPS})
endfunction()
