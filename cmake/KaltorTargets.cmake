# Every module folder becomes one static library of its own, so that a module
# can be built and tested without the others that sit above it.

function(kaltor_core_library name dir)
  file(GLOB sources ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${KALTOR_WARNINGS})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

function(kaltor_core_tests name dir)
  file(GLOB sources ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} kaltor_testsupport GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${KALTOR_WARNINGS} ${KALTOR_TEST_FLAGS})
  target_compile_definitions(${name} PRIVATE KALTOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC")
endfunction()

function(kaltor_ui_library name dir)
  file(GLOB sources ${CMAKE_SOURCE_DIR}/${dir}/*.cpp
                                      ${CMAKE_SOURCE_DIR}/${dir}/*.h
                                      ${CMAKE_SOURCE_DIR}/${dir}/*.ui)
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  file(GLOB headers ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/ui)
    target_link_libraries(${name} PUBLIC ${ARGN} Qt6::Widgets Qt6::PrintSupport)
    target_compile_options(${name} PRIVATE ${KALTOR_WARNINGS})
    kaltor_use_pch(${name} widgets)
    kaltor_autogen_follows_sources(${name} "${sources};${headers}")
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/${dir})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/ui)
    target_link_libraries(${name} INTERFACE ${ARGN} Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()

# tests/ui/<area>/test_<name>.cpp: one Qt Test executable per area (ui_tests_<area>),
# and one ctest test per file (ui_test_<name>) that runs that file's class alone.
function(kaltor_ui_tests dir)
  # A private home for the window tests: settings, data and a runtime directory.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home/config ${CMAKE_BINARY_DIR}/test-home/data)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home/run)
  file(CHMOD ${CMAKE_BINARY_DIR}/test-home/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_library(kaltor_uitestmain STATIC ${CMAKE_SOURCE_DIR}/tests/support/testmain.cpp)
  target_link_libraries(kaltor_uitestmain PUBLIC Qt6::Widgets Qt6::Test)
  target_include_directories(kaltor_uitestmain PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_options(kaltor_uitestmain PRIVATE ${KALTOR_WARNINGS} ${KALTOR_TEST_FLAGS})
  file(GLOB areas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  foreach(area_dir ${areas})
    if(NOT IS_DIRECTORY ${area_dir})
      continue()
    endif()
    file(GLOB sources ${area_dir}/test_*.cpp)
    if(NOT sources)
      continue()
    endif()
    get_filename_component(area ${area_dir} NAME)
    set(exe ui_tests_${area})
    add_executable(${exe} ${sources})
    # The whole archive of test mains: its main() is the executable's.
    target_link_libraries(${exe} PRIVATE ${ARGN} kaltor_uitestmain kaltor_testsupport Qt6::Test)
    target_compile_options(${exe} PRIVATE ${KALTOR_WARNINGS} ${KALTOR_TEST_FLAGS})
    target_compile_definitions(${exe} PRIVATE KALTOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              KALTOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    kaltor_use_pch(${exe} widgetstest)
    kaltor_autogen_follows_sources(${exe} "${sources}")
    foreach(src ${sources})
      get_filename_component(name ${src} NAME_WE)
      add_test(NAME ui_${name} COMMAND ${exe} ${name})
      set_tests_properties(ui_${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/run"
        TIMEOUT 300)
    endforeach()
  endforeach()
endfunction()

# Precompiled headers: one for the windows and one for the window tests, each built once by
# the first target of its kind and reused by the rest. Qt's headers are most of what a window
# compiles; the core's time goes to code generation, which a precompiled header does not cut.
function(kaltor_use_pch target kind)
  if(NOT KALTOR_PCH)
    return()
  endif()
  # GCC 12 compiling against a precompiled <string> reports out-of-bounds copies in inlined
  # std::string concatenation that cannot happen (the family of GCC bugs 105651 and 107852);
  # the same code compiled without the precompiled header does not warn.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds)
  endif()
  get_property(first GLOBAL PROPERTY KALTOR_PCH_${kind})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    set_property(GLOBAL PROPERTY KALTOR_PCH_${kind} ${target})
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
endfunction()

# Qt's moc step reruns when a file it read changes, not when the configure step finds a
# new header or test file: a list of the target's files, rewritten only when it changes,
# makes it run again then.
function(kaltor_autogen_follows_sources target files)
  set(list ${CMAKE_BINARY_DIR}/autogen-sources/${target}.txt)
  string(REPLACE ";" "\n" text "${files}")
  file(CONFIGURE OUTPUT ${list} CONTENT "${text}\n")
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${list})
endfunction()
