# Compile options for the project's own targets (never for outside code).
add_library(dw_options INTERFACE)
target_compile_options(dw_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# gcc's shadowing check for locals; clang has no such narrow form.
target_compile_options(dw_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(DW_WERROR)
  target_compile_options(dw_options INTERFACE -Werror)
endif()
target_include_directories(dw_options INTERFACE ${PROJECT_SOURCE_DIR})

if(DW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DW_FUZZ needs clang (libFuzzer): configure with the fuzz preset")
  endif()
  # Every library of ours carries the fuzzer's coverage counters and the sanitizers; the
  # fuzz targets add libFuzzer itself (fuzz/CMakeLists.txt).
  # Less the check of calls through a pointer of the wrong function type: clang 14 cannot
  # place its data beside the coverage counters in a coroutine ("Cannot represent a
  # difference across sections"), and the routines are coroutines.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(DW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# dw_library(name SOURCES ... DEPS ...): a static library of our own code.
function(dw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC dw_options ${ARG_DEPS})
endfunction()
