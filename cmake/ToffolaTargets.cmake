# Helpers that keep every subsystem's CMakeLists.txt to a few lines.

add_library(toffola_options INTERFACE)
target_include_directories(toffola_options INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
target_compile_options(toffola_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(TOFFOLA_WERROR)
  target_compile_options(toffola_options INTERFACE -Werror)
endif()
if(TOFFOLA_SANITIZE)
  target_compile_options(toffola_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(toffola_options INTERFACE -fsanitize=address,undefined)
endif()
# The thread sanitizer (the `tsan` preset, which builds the server and its tests only). Asio's
# handler fences draw -Wtsan; its strands and queues synchronise through mutexes the sanitizer sees.
option(TOFFOLA_SANITIZE_THREAD "Build with the thread sanitizer" OFF)
if(TOFFOLA_SANITIZE_THREAD)
  target_compile_options(toffola_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(toffola_options INTERFACE -fsanitize=thread)
endif()
# Compressed debug sections: uncompressed, the release and sanitizer builds of one checkout
# took about 9 GB, enough to fill a small CI disk.
option(TOFFOLA_COMPRESS_DEBUG "Compress debug sections of objects and programs" ON)
if(TOFFOLA_COMPRESS_DEBUG)
  target_compile_options(toffola_options INTERFACE -gz)
  target_link_options(toffola_options INTERFACE -gz)
endif()
target_compile_definitions(toffola_options INTERFACE TOFFOLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# toffola_module(NAME [DEPS target...]): a static library of every .cpp in the calling folder.
function(toffola_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC toffola_options ${ARG_DEPS})
endfunction()

# toffola_test(NAME SOURCES file... [LIBS target...] [LABELS label...]): a GoogleTest program
# whose cases are registered with CTest under the given labels (unit, e2e, ...).
function(toffola_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE toffola_options ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()

# toffola_bench(NAME SOURCES file... [LIBS target...]): a Google Benchmark program, registered
# with CTest under the label bench as a short smoke run (it gates nothing on timing).
function(toffola_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE toffola_options ${ARG_LIBS} benchmark::benchmark_main)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES LABELS bench)
endfunction()

# toffola_test_folder(LIBS target...): every *_test.cpp in the calling folder goes into one unit
# test program and every *_e2e.cpp into one end-to-end program (label e2e), named after the folder.
function(toffola_test_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB unit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB e2e_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_e2e.cpp)
  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  if(unit_sources)
    toffola_test(${folder}_tests SOURCES ${unit_sources} ${support_sources} LIBS ${ARG_LIBS} LABELS unit)
  endif()
  if(e2e_sources)
    toffola_test(${folder}_e2e SOURCES ${e2e_sources} ${support_sources} LIBS ${ARG_LIBS} LABELS e2e)
  endif()
endfunction()

# Fuzz builds instrument every library for coverage; the fuzz programs add the libFuzzer driver.
# clang 14 cannot assemble coroutine frames under -fsanitize=function ("Cannot represent a
# difference across sections"), so that one check is left out.
if(TOFFOLA_BUILD_FUZZ)
  target_compile_options(toffola_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-sanitize=function -fno-omit-frame-pointer)
  target_link_options(toffola_options INTERFACE -fsanitize=address,undefined)
endif()
