# One static library per source folder, made of every source in it, so that
# adding a file needs no edit of a shared list.
function(pm_add_layer name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _srcs EXCLUDE REGEX "CMakeLists")
  set(_cpp ${_srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A folder whose code has not been written yet still takes part in the link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One test program per test folder, run on the offscreen platform. A program
# that shows windows runs a second time on a real X server with a window
# manager (test name with "-desktop"), where editor geometry, platform key
# bindings and window-manager behaviour are those users meet.
# In a sanitizer build every report fails its test; leaks of system libraries
# that no test can free are listed in tests/lsan.supp.
if(PELLMORA_SANITIZE)
  set(PM_SANITIZER_ENV
    "ASAN_OPTIONS=detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()

function(pm_add_test_folder name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE testsupport ${ARGN})
  add_test(NAME ${name} COMMAND ${name})
  set(_env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${PM_SANITIZER_ENV})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${_env}"
    LABELS offscreen
    TIMEOUT 900)
  if(PELLMORA_DESKTOP_TESTS AND name IN_LIST PM_WINDOW_TEST_PROGRAMS)
    add_test(NAME ${name}-desktop COMMAND ${CMAKE_SOURCE_DIR}/tests/on-desktop $<TARGET_FILE:${name}>)
    set(_env LC_ALL=C.UTF-8 ${PM_SANITIZER_ENV})
    set_tests_properties(${name}-desktop PROPERTIES
      ENVIRONMENT "${_env}"
      LABELS desktop
      TIMEOUT 900)
  endif()
endfunction()
