# Shared compile settings for every target of the project.
add_library(robo_options INTERFACE)
target_include_directories(robo_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(robo_options INTERFACE
  -Wall -Wextra
  # Denormals must survive: the smallest positive float is a working epsilon.
  -fno-fast-math
  # False positives of g++ 12 inside libstdc++ at -O2.
  -Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=array-bounds -Wno-error=maybe-uninitialized)
if(ROBO_WERROR)
  target_compile_options(robo_options INTERFACE -Werror)
endif()
if(ROBO_SANITIZE)
  target_compile_options(robo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(robo_options INTERFACE -fsanitize=address,undefined)
endif()
if(ROBO_TSAN)
  target_compile_options(robo_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(robo_options INTERFACE -fsanitize=thread)
endif()
# Backtraces in the log need the symbols of the executable.
target_link_options(robo_options INTERFACE -rdynamic)

# engine_module(NAME [DEPS ...]): a static library engine_NAME from every source of engine/NAME.
function(engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(engine_${name} STATIC ${sources})
  target_link_libraries(engine_${name} PUBLIC robo_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# robo_test(NAME SOURCES... LIBS ...): one test executable whose cases ctest lists one by one, and once
# more as a whole process (whole:NAME), so state that one case leaves for the next shows. Its main
# (tests/TestMain.cpp) sets the headless defaults of the platform libraries.
function(robo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE robo_options ${ARG_LIBS} robo_test_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  add_test(NAME whole:${name} COMMAND ${name})
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt.
function(add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
