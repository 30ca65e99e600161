# The dialogs and small windows around the main form and the plot window (paths relative to ui/).
set(NMV_UI_DIALOG_SOURCES
  options_dialog.cpp
  colour_picker.cpp
)
