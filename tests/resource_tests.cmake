# Test programs of the compiled resources and the art (included from
# tests/CMakeLists.txt).

# The compiled resources of every deliverable and the art they are drawn from.
add_executable(resource_tests
  res_file.cpp
  expected_texts.cpp
  dialog_geometry.cpp
  dialog_geometry_test.cpp
  resource_scripts_test.cpp
  art_test.cpp)
target_link_libraries(resource_tests PRIVATE trilune_device GTest::gtest_main)
target_compile_definitions(resource_tests PRIVATE
  TRILUNE_BIN_DIR="${CMAKE_BINARY_DIR}/bin" TRILUNE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(resource_tests trilune-draw-art Trilune_res TriluneOptions_res TrilunePopup_res TriluneTray_res)
include(GoogleTest)
gtest_discover_tests(resource_tests DISCOVERY_TIMEOUT 60)

# Linking a deliverable's resources embeds them; one module per program.
add_executable(resource_embedding_test resource_embedding_test.cpp)
target_link_libraries(resource_embedding_test PRIVATE TrilunePopup_resources GTest::gtest_main)
target_compile_definitions(resource_embedding_test PRIVATE TRILUNE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
gtest_discover_tests(resource_embedding_test DISCOVERY_TIMEOUT 60)
