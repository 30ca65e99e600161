// Everything the viewer's windows show and change, in one place: the model, the view, the
// options, the forms' fields and the plot window's interaction state. The Viewer owns the one
// instance; windows and the GUI-free handlers take it by reference.
#pragma once

#include <cstdint>
#include <string>

#include "model/alignment_form.h"
#include "model/form_state.h"
#include "model/molecule_model.h"
#include "model/plot_settings.h"
#include "render/mode_picture.h"
#include "render/spectrum_dialog_state.h"
#include "render/view_transform.h"

namespace nmv {

enum class DragMode { None, Rotate, Shift, Zoom };

// The plot window's mouse drag (active only while "Mouse Control" is ticked).
struct PlotDragState {
  bool DragActive = false;
  DragMode Mode = DragMode::None;
  int32_t LastMouseX = 0;
  int32_t LastMouseY = 0;
  double ZoomReference = 1.0;
};

struct ViewerState {
  MoleculeModel model;  // the model shown: the loaded one, with MassChanges applied
  // The model as the last load left it, which new masses are applied to (a copy: the one shown
  // may carry other masses and the turns of the view).
  MoleculeModel LoadedModel;
  ViewTransform vt;
  PlotSettings settings;
  PictureFlags flags;
  TForm2State form;
  TForm6State align;
  TspecformState specform;
  TspectraformState spectra;
  int32_t SpectrumRowCount = 0;  // rows of model.SpectrumTable read from the spectrum table
  char DispersionKey = 'g';
  PlotDragState drag;
  bool VibrationRunning = false;
  // The masses applied to the loaded file as an --isotope list; "": the file's own.
  std::string MassChanges;
  // The folder a file was last saved to from the viewer's save dialogs, for the next one; ""
  // until the first save of the session.
  std::string LastSaveDir;
};

}  // namespace nmv
