# The dialogs and small windows around the main form and the plot window (paths relative to ui/).
set(NMV_UI_DIALOG_SOURCES
  about_box.cpp
  alignment_dialog.cpp
  animated_gif_dialog.cpp
  colour_picker.cpp
  isotope_dialog.cpp
  options_dialog.cpp
  spectra_chooser.cpp
  spectrum_dialog.cpp
  spectrum_window.cpp
)
set_source_files_properties(about_box.cpp PROPERTIES
  COMPILE_DEFINITIONS NMV_VERSION_TEXT="${PROJECT_VERSION}")
