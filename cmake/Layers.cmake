# Helpers that give every layer of the platform the same shape: one static library per layer,
# public headers under <layer>/include/<name>/, sources under <layer>/src/. A layer's headers are
# reachable only by linking its target, which is how the downward-only dependency rule is kept.
function(mktree_add_layer target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  # Installed, the headers of every layer sit under one folder of the prefix (cmake/Install.cmake).
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${MKTREE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# One GoogleTest executable per tested layer, discovered by CTest. Tests never need a display:
# Qt runs on its offscreen platform.
function(mktree_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# How every shared library of ours is linked.
# It must find everything it uses in the libraries it names, never in the program that happens to
# load it. (The sanitizers' run-time lives in the program, so their builds cannot check this.)
# Its calls to its own functions go straight to them rather than through the dynamic linker's
# table: nothing outside is meant to replace a function of ours, and building a large tree makes
# millions of such calls.
function(mktree_shared_library target)
  if(NOT MKTREE_SANITIZE AND NOT MKTREE_BUILD_FUZZ)
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
endfunction()
