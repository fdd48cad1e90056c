# One static library per source folder, its sources found by glob so that a
# folder's own files are all it needs to touch.
#   rigwright_module(NAME <target> [QT] [PUBLIC <targets...>] [PRIVATE <targets...>])
# PUBLIC names the libraries the folder's headers include, PRIVATE those only its sources
# include. A folder's headers are reached only through its own include root, which holds
# that folder alone, and a target sees the roots of what it links: an include of a
# library it does not link fails the build.
function(rigwright_module)
  cmake_parse_arguments(M "QT" "NAME" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${M_NAME} STATIC ${sources})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${M_NAME} PUBLIC ${root})
  target_link_libraries(${M_NAME} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
  if(M_QT)
    set_target_properties(${M_NAME} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# One GoogleTest program per test folder; every test runs on Qt's offscreen platform.
#   rigwright_tests(NAME <target> LIBS <targets...>)
function(rigwright_tests)
  cmake_parse_arguments(T "QT" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    RIGWRIGHT_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    RIGWRIGHT_PROGRAM_DIR="${RIGWRIGHT_PROGRAM_DIR}")
  if(T_QT)
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(${T_NAME}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# The run-time name (soname) of a shared library found at path, for a library the program
# loads on first use rather than at start: libfoo.so -> libfoo.so.N.
function(rigwright_soname var path)
  get_filename_component(real "${path}" REALPATH)
  get_filename_component(name "${real}" NAME)
  string(REGEX MATCH "^[^.]+\\.so\\.[0-9]+" soname "${name}")
  if(NOT soname)
    message(FATAL_ERROR "no run-time name for ${path}")
  endif()
  set(${var} "${soname}" PARENT_SCOPE)
endfunction()
