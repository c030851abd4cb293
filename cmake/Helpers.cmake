# quorlind_test(<name> <dir> [SUPPORT <target>] LIBS ...): one test executable per test folder, every *.cpp in
# it, linked with the test helpers of tests/support (the game's, test_support, unless SUPPORT names others).
function(quorlind_test name dir)
  cmake_parse_arguments(QT "" "SUPPORT" "LIBS" ${ARGN})
  if(NOT QT_SUPPORT)
    set(QT_SUPPORT test_support)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${QT_LIBS} ${QT_SUPPORT} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE QUORLIND_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QUORLIND_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The list is read when ctest starts; on a busy machine (or in a sanitizer build) listing a few hundred
  # cases can take longer than the default 5 s, which would fail the whole run.
  # NO_PRETTY_VALUES: a case with parameters is named by its suite's name function alone, not followed by a
  # dump of the parameter's bytes.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# quorlind_sources(<out> <dir...>): every source under the folders, into the variable <out>.
function(quorlind_sources out)
  set(all "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${srcs})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# quorlind_shared_rules(<target>): a shared library must resolve every symbol in itself and the libraries it
# links, so a call into a library it does not link (a layer above it) fails at its own link. The sanitizer
# and fuzz builds leave their runtimes' symbols to the program, so only the plain builds check.
function(quorlind_shared_rules target)
  # Nothing in the tree reads <target>_EXPORTS, and leaving it out keeps the compile lines the same as a
  # static build's, so the compiler cache serves both.
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  if(NOT QUORLIND_SANITIZE AND NOT QUORLIND_FUZZ)
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
endfunction()
