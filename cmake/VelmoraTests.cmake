# Registers the test programs with CTest. Natively they run directly; the
# Windows build runs each under Wine once per locale, since texts must
# behave the same whatever the system's ANSI code page.
set(VELMORA_WINE_LOCALES zh_CN.UTF-8 en_US.UTF-8)

function(velmora_add_test name target)
  if(WIN32)
    foreach(locale IN LISTS VELMORA_WINE_LOCALES)
      string(REGEX REPLACE "\\..*$" "" short ${locale})
      add_test(NAME ${name}.${short} COMMAND ${target} ${ARGN})
      set_tests_properties(${name}.${short} PROPERTIES
        ENVIRONMENT "VELMORA_LOCALE=${locale};VELMORA_WINE_ROOT=${CMAKE_BINARY_DIR}/wine"
        RESOURCE_LOCK wine-${short})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${target} ${ARGN})
  endif()
endfunction()

velmora_add_test(unit velmora_tests)

# Velmora.exe itself, read with the MinGW tools on the build machine (not
# run under Wine): a GUI program needing only Windows' own DLLs, with its
# version record, icon and manifest.
if(WIN32)
  find_program(VELMORA_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
  add_test(NAME velmora_exe
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-velmora-exe.sh $<TARGET_FILE:Velmora>
            ${VELMORA_OBJDUMP} ${CMAKE_RC_COMPILER})
endif()

# Test programs that exist only for Windows: each folder under tests/win32
# with its own CMakeLists.txt adds its targets and tests. The window tests'
# harness comes first: it defines velmora_add_window_test.
if(WIN32)
  set(harness ${PROJECT_SOURCE_DIR}/tests/win32/harness)
  add_subdirectory(${harness} ${CMAKE_BINARY_DIR}/tests/win32/harness)
  file(GLOB win32_test_dirs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win32/*/CMakeLists.txt)
  list(REMOVE_ITEM win32_test_dirs ${harness}/CMakeLists.txt)
  foreach(list_file IN LISTS win32_test_dirs)
    get_filename_component(dir ${list_file} DIRECTORY)
    get_filename_component(dir_name ${dir} NAME)
    add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/tests/win32/${dir_name})
  endforeach()
endif()

# The download: built twice, byte-identical, only Windows' own DLLs imported.
if(WIN32)
  add_test(NAME release.reproducible COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-reproducible.sh)
  set_tests_properties(release.reproducible PROPERTIES TIMEOUT 900)
endif()
