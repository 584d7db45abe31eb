include(GoogleTest OPTIONAL)

# Shared compile settings and the helpers every folder uses to declare its library, tests and tools.

add_library(korvane_options INTERFACE)
target_include_directories(korvane_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(korvane_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# Floating point pinned, so the resource tools write the same bytes with every compiler and processor: no
# fused multiply-adds where the target has them, no x87 excess precision on 32-bit x86. (The game itself
# is integer-only.)
target_compile_options(korvane_options INTERFACE -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  target_compile_options(korvane_options INTERFACE -msse2 -mfpmath=sse)
endif()
if(KORVANE_WERROR)
  target_compile_options(korvane_options INTERFACE -Werror)
endif()
if(KORVANE_SANITIZE)
  target_compile_options(korvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(korvane_options INTERFACE -fsanitize=address,undefined)
endif()
if(KORVANE_TSAN)
  target_compile_options(korvane_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(korvane_options INTERFACE -fsanitize=thread)
endif()
if(KORVANE_FUZZ)
  # Every finding stops the fuzzer, so it leaves an artifact and a failing status instead of a line of output.
  target_compile_options(korvane_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=all)
  target_link_options(korvane_options INTERFACE -fsanitize=address,undefined)
endif()
# Array indices are checked in debug and sanitizer builds, unchecked in release builds.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR KORVANE_SANITIZE OR KORVANE_TSAN OR KORVANE_FUZZ)
  target_compile_definitions(korvane_options INTERFACE KORVANE_CHECKED_ARRAYS)
endif()

# korvane_library(NAME DEPS ...): a static library of every .cpp in the calling folder.
function(korvane_library name)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose code is still to come.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE korvane_options)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC korvane_options ${K_DEPS})
  set_property(GLOBAL APPEND PROPERTY KORVANE_LIBRARIES ${name})
endfunction()

# Every library declared so far, for fuzz targets and benchmarks that reach across subsystems.
function(korvane_all_libraries out)
  get_property(libs GLOBAL PROPERTY KORVANE_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# korvane_test(NAME DEPS ...): one GoogleTest executable of every .cpp in the calling folder.
function(korvane_test name)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE korvane_options ${K_DEPS} korvane_testsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              KORVANE_DATA_DIR="${KORVANE_DATA_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1")
endfunction()

# korvane_benchmark(NAME SOURCE DEPS ...): a Google Benchmark executable.
function(korvane_benchmark name source)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE korvane_options ${K_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE KORVANE_DATA_DIR="${KORVANE_DATA_DIR}")
  set_property(GLOBAL APPEND PROPERTY KORVANE_BENCHMARKS ${name})
endfunction()
