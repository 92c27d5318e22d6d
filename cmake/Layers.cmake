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

# A long test program runs as several ctest tests, each a share of its tests
# (GoogleTest's sharding), so that ctest spreads it over the cores:
# PM_TEST_SHARDS_<program> says how many; one by default. The programs cut
# into most shares run longest, so their shares start first.
function(pm_add_test_folder name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE testsupport ${ARGN})
  set(_shards 1)
  if(DEFINED PM_TEST_SHARDS_${name})
    set(_shards ${PM_TEST_SHARDS_${name}})
  endif()
  set(_desktop OFF)
  if(PELLMORA_DESKTOP_TESTS AND name IN_LIST PM_WINDOW_TEST_PROGRAMS)
    set(_desktop ON)
  endif()
  math(EXPR _last "${_shards} - 1")
  foreach(_shard RANGE ${_last})
    if(_shards EQUAL 1)
      set(_suffix "")
      set(_shard_env "")
    else()
      math(EXPR _number "${_shard} + 1")
      set(_suffix "-${_number}of${_shards}")
      set(_shard_env GTEST_TOTAL_SHARDS=${_shards} GTEST_SHARD_INDEX=${_shard})
    endif()
    add_test(NAME ${name}${_suffix} COMMAND ${name})
    set(_env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${PM_SANITIZER_ENV} ${_shard_env})
    set_tests_properties(${name}${_suffix} PROPERTIES
      ENVIRONMENT "${_env}"
      LABELS offscreen
      COST ${_shards}
      TIMEOUT 900)
    if(_desktop)
      add_test(NAME ${name}-desktop${_suffix} COMMAND ${CMAKE_SOURCE_DIR}/tests/on-desktop $<TARGET_FILE:${name}>)
      set(_env LC_ALL=C.UTF-8 ${PM_SANITIZER_ENV} ${_shard_env})
      set_tests_properties(${name}-desktop${_suffix} PROPERTIES
        ENVIRONMENT "${_env}"
        LABELS desktop
        COST ${_shards}
        TIMEOUT 900)
    endif()
  endforeach()
endfunction()
