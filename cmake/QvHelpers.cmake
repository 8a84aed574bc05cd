# Small helpers shared by every library folder.

function(qv_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Our own code builds warning-clean under -Wall -Wextra.
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # g++ 12 at -O3 reports -Wrestrict inside std::string's own inlined code for plain
  # concatenations (GCC bug 105329, a false positive): keep it out of Release builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# qv_add_test(<name> SOURCES ... LIBS ... [GUI] [LABELS ...])
# One GoogleTest executable; its cases are registered with CTest one by one.
# GUI tests need a display (the test command runs CTest under Xvfb) and are
# left out of headless (sanitizer) builds.
function(qv_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  if(T_GUI AND QV_HEADLESS_ONLY)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_SOURCES MATCHES "main\\.cpp")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                             QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qv_warnings(${name})
  set(labels unit ${T_LABELS})
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  # gtest_discover_tests writes the properties out flat (CMake 3.25), so a list value
  # would shift names and values: the labels go as one text, "unit,gui", which
  # ctest -L and -LE still find by either word; an empty environment is left out.
  string(JOIN "," labels ${labels})
  set(properties LABELS "${labels}" TIMEOUT 300)
  if(T_ENVIRONMENT)
    list(LENGTH T_ENVIRONMENT count)
    if(count GREATER 1)
      message(FATAL_ERROR "qv_add_test(${name}): one ENVIRONMENT entry at most")
    endif()
    list(APPEND properties ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# qv_add_benchmark(<name> SOURCES ... LIBS ...)
# A Google Benchmark executable. CTest runs each one briefly (label "bench") so
# that they keep building and running; real measurements run them by hand.
function(qv_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT QV_BUILD_BENCHMARKS OR QV_SANITIZE)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  qv_warnings(${name})
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
  if(QV_BUILD_TESTS)
    add_test(NAME bench.${name} COMMAND ${name} --benchmark_min_time=0.01 ${B_ARGS})
    set_tests_properties(bench.${name} PROPERTIES LABELS bench TIMEOUT 600)
  endif()
endfunction()

# qv_add_fuzzer(<name> SOURCES ... LIBS ... [RUNS n] [CORPUS dir])
# A libFuzzer target (clang builds with QV_BUILD_FUZZERS). CTest runs it for a
# bounded number of inputs, starting from the seed corpus when there is one.
# Without QV_BUILD_FUZZERS the target is still built, with a small main that replays
# the seed corpus once (label "unit"), so that every build compiles and links it.
function(qv_add_fuzzer name)
  cmake_parse_arguments(F "" "RUNS;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT QV_BUILD_FUZZERS)
    if(QV_BUILD_TESTS)
      add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/support/FuzzReplayMain.cpp)
      target_link_libraries(${name} PRIVATE ${F_LIBS})
      add_test(NAME replay.${name} COMMAND ${name} ${F_CORPUS})
      set_tests_properties(replay.${name} PROPERTIES LABELS unit TIMEOUT 300)
    endif()
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_SOURCES})
  add_dependencies(fuzzers ${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  file(MAKE_DIRECTORY ${work})
  set(dirs ${work})
  if(F_CORPUS)
    list(APPEND dirs ${F_CORPUS})
  endif()
  add_test(NAME fuzz.${name} COMMAND ${name} -runs=${F_RUNS} -max_len=65536 ${dirs})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 900)
endfunction()

# qv_add_area_subdirectories()
# A library's tests, benchmarks and fuzzers sit beside each area of its src/
# folder: src/<area>/tests, src/<area>/bench, src/<area>/fuzz.
function(qv_add_area_subdirectories)
  file(GLOB areas LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/src/*)
  foreach(area ${areas})
    foreach(sub tests bench fuzz)
      if(EXISTS ${area}/${sub}/CMakeLists.txt)
        get_filename_component(areaName ${area} NAME)
        add_subdirectory(${area}/${sub} ${CMAKE_CURRENT_BINARY_DIR}/${areaName}/${sub})
      endif()
    endforeach()
  endforeach()
endfunction()
