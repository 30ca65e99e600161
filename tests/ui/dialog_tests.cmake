# The dialogs' widget tests (one program, run on Qt's offscreen platform).
if(TARGET nmv_ui)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(nmv_ui_dialog_tests
    ui/dialog_tests_main.cpp
    ui/options_dialog_test.cpp
    ui/alignment_dialog_test.cpp
    ui/spectra_chooser_test.cpp
    ui/spectrum_dialog_test.cpp
    ui/animated_gif_dialog_test.cpp
    ui/band_spectrum_panel_test.cpp
    ui/isotope_dialog_test.cpp
    ui/message_box_test.cpp
  )
  target_link_libraries(nmv_ui_dialog_tests PRIVATE nmv_test_support nmv_ui Qt6::Test GTest::gtest)
  gtest_discover_tests(nmv_ui_dialog_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
