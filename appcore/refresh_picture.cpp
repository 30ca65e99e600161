// The main form's picture logic without widgets.
#include "appcore/refresh_picture.h"

#include <cmath>

#include "model/number_text.h"
#include "render/dispersion.h"
#include "render/field_parse.h"
#include "render/model_turns.h"

namespace nmv {

NothingLoadedError::NothingLoadedError()
    : std::runtime_error("No calculation is loaded: load a file with File > Load first.") {}

void SpinEdit1Change(TForm2State& form, const MoleculeModel& model) {
  const int k = form.SpinEdit1;
  // Freq is 1-based and must stay within both ModeCount and ModeCapacity(). A spinner outside them
  // leaves the "cm-1" field as it was.
  if (k >= 1 && k <= model.ModeCount && k <= model.ModeCapacity())
    form.Edit1 = FormatFixed(model.Freq[k], 2);
}

void SetSpinner(TForm2State& form, const MoleculeModel& model, int value) {
  // Equal limits (for example both 0) mean no clamping, so the value is stored as given.
  if (form.SpinEdit1Max > form.SpinEdit1Min) {
    if (value < form.SpinEdit1Min) value = form.SpinEdit1Min;
    if (value > form.SpinEdit1Max) value = form.SpinEdit1Max;
  }
  form.SpinEdit1 = value;
  SpinEdit1Change(form, model);
}

int ClosestMode(const MoleculeModel& model, float frequency) {
  if (model.ModeCount < 1) return 0;
  int mode = 1;
  // The strict < below keeps the lower mode on ties: with frequencies 100 and 200, a target of 150
  // gives mode 1.
  float best = std::fabs(frequency - model.Freq[1]);
  for (int k = 2; k <= model.ModeCount; ++k) {
    const float d = std::fabs(frequency - model.Freq[k]);
    if (d < best) {
      best = d;
      mode = k;
    }
  }
  return mode;
}

void ChooseMode(MoleculeModel& model, TForm2State& form) {
  if (form.RadioButton2) {
    model.SelectedMode = form.SpinEdit1;
    SpinEdit1Change(form, model);
    return;
  }
  // The field is parsed before the loaded check, so a bad number is reported even with nothing
  // loaded.
  const float t = static_cast<float>(StrictReal(form.Edit1, "cm-1"));
  if (model.ModeCount < 1) throw NothingLoadedError();
  model.SelectedMode = ClosestMode(model, t);
  // When mode 1 wins, the spinner stays where it was and is not moved to 1.
  if (model.SelectedMode != 1) SetSpinner(form, model, model.SelectedMode);
}

void ApplyPendingTurns(ViewerState& state) {
  if (state.model.AtomCount < 1) throw NothingLoadedError();
  // The rotation fields are applied to the model after the alignment has turned it.
  ApplyAtomAlignment(state.model, state.align);
  ApplyAxisRotations(state.model, state.form);
}

void DrawCurrentMode(DrawingSurface& surface, PictureTarget target, ViewerState& state,
                     const PictureHooks& hooks) {
  if (state.model.AtomCount < 1 || state.model.ModeCount < 1) throw NothingLoadedError();
  PictureHooks h = hooks;
  // Callers without their own spectrum dialog get the state's. The copy leaves the caller's hooks
  // untouched.
  if (!h.SpectrumDialog) h.SpectrumDialog = &state.specform;
  DrawModePicture(surface, target, state.model, state.vt, state.form, state.settings, state.flags,
                  h);
}

void DrawDispersionView(DrawingSurface& surface, ViewerState& state, bool modePictureShown,
                        const PictureHooks& hooks) {
  // The figures' own errors (temperature, a mode without frequency) come before any drawing.
  const double kT =
      StrictReal(state.settings.Temperature, "Temperature (K):") * BoltzmannWavenumber;
  DispersionHalfAxes(state.model, state.DispersionKey, kT);
  // A surface without the mode picture first gets it drawn for the window, so the figures sit on
  // the atoms.
  if (!modePictureShown) DrawCurrentMode(surface, PictureTarget::Window, state, hooks);
  DrawDispersion(surface, state.model, state.vt, state.settings, state.DispersionKey);
}

bool RefreshPicture(DrawingSurface& surface, PictureTarget target, ViewerState& state,
                    const PictureHooks& hooks) {
  if (state.model.AtomCount < 1 || state.model.ModeCount < 1) throw NothingLoadedError();
  // "Displacement" is read leniently on every refresh, before the mode is chosen.
  state.flags.DisplacementScale = ParseLenient(state.form.Edit7);
  ChooseMode(state.model, state.form);
  // With modes loaded, 0 here comes from the spinner under "Mode Number".
  if (state.model.SelectedMode == 0) return false;
  // With "Mouse Control" ticked, the shift comes from dragging and the Shift fields are ignored.
  if (!state.form.CheckBox3) {
    state.model.PlotShift[1] = static_cast<float>(ParseLenient(state.form.Edit11));
    state.model.PlotShift[2] = static_cast<float>(ParseLenient(state.form.Edit12));
  }
  DrawCurrentMode(surface, target, state, hooks);
  return true;
}

}  // namespace nmv
