# libFuzzer targets (clang) for the routines that take bytes from the disk or
# the user. Clang cannot produce code page 936 literals, so only sources
# without non-ASCII literals are built here.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang (use the fuzz preset)")
endif()

set(fuzz_flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -g)
add_library(velmora_fuzz_core STATIC
  platform/text_search.cpp
  platform/wildcard.cpp
  tests/support/fake_windows.cpp)
target_include_directories(velmora_fuzz_core PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(velmora_fuzz_core PUBLIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -g)
target_link_options(velmora_fuzz_core PUBLIC -fsanitize=address,undefined)

# Each target runs over its kept regression inputs, then fuzzes briefly from
# its seeds, the same inputs every time (a fixed seed and number of runs, with
# a time limit as a backstop). scripts/fuzz-long.sh explores anew, for long.
set(VELMORA_FUZZ_SECONDS 15 CACHE STRING "Seconds at most each fuzz target runs in the test command")
set(VELMORA_FUZZ_RUNS 100000 CACHE STRING "Inputs each fuzz target tries in the test command")
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
include(CTest)
foreach(source IN LISTS fuzz_sources)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE velmora_fuzz_core)
  target_compile_options(${name} PRIVATE ${fuzz_flags})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(regressions ${PROJECT_SOURCE_DIR}/tests/fuzz/regressions/${name})
  set(seeds ${PROJECT_SOURCE_DIR}/tests/fuzz/seeds/${name})
  add_test(NAME ${name}.regressions
    COMMAND ${CMAKE_COMMAND} -DTARGET=$<TARGET_FILE:${name}> -DDIR=${regressions}
            -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzRegressions.cmake)
  add_test(NAME ${name}.fuzz
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz-run.sh $<TARGET_FILE:${name}> ${seeds} ${VELMORA_FUZZ_SECONDS}
            ${VELMORA_FUZZ_RUNS})
endforeach()
