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
function(pm_add_test_folder name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE testsupport ${ARGN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    LABELS offscreen
    TIMEOUT 900)
  if(PELLMORA_DESKTOP_TESTS AND name IN_LIST PM_WINDOW_TEST_PROGRAMS)
    add_test(NAME ${name}-desktop COMMAND ${CMAKE_SOURCE_DIR}/tests/on-desktop $<TARGET_FILE:${name}>)
    set_tests_properties(${name}-desktop PROPERTIES
      ENVIRONMENT "LC_ALL=C.UTF-8"
      LABELS desktop
      TIMEOUT 900)
  endif()
endfunction()
