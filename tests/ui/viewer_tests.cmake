# The viewer's window tests (one program on Qt's offscreen platform). The tests that run the
# vibration worker are named Vibration*, so `ctest -R Vibration` picks them (the TSan build).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(nmv_ui_viewer_tests
  ui/viewer_tests_main.cpp
  ui/help_window_test.cpp
  ui/main_form_test.cpp
  ui/plot_window_test.cpp
  ui/printing_test.cpp
  ui/vibration_worker_test.cpp
  ui/viewer_test.cpp
  ui/band_spectrum_window_test.cpp
  ui/compare_window_test.cpp
  ui/mode_table_window_test.cpp
)
target_link_libraries(nmv_ui_viewer_tests PRIVATE nmv_test_support nmv_ui Qt6::Test GTest::gtest)
target_compile_definitions(nmv_ui_viewer_tests PRIVATE NMV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(nmv_ui_viewer_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
# The band spectrum window's files are compared with those of `nmv spectrum` (when the program
# is built: the ThreadSanitizer build makes this program alone).
target_compile_definitions(nmv_ui_viewer_tests PRIVATE NMV_BINARY="$<TARGET_FILE:nmv>")
