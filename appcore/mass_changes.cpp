// Other masses on the loaded calculation.
#include "appcore/mass_changes.h"

#include <algorithm>
#include <stdexcept>

#include "appcore/refresh_picture.h"
#include "model/number_text.h"
#include "vibrations/isotope_substitution.h"
#include "vibrations/isotopes.h"

namespace nmv {

MassChangeOutcome ChangeMasses(const MoleculeModel& loaded, const MoleculeModel& shown,
                               const std::string& list, const std::string& source) {
  MassChangeOutcome out;
  // The list is kept trimmed, so the outcome reports it as it was applied and a blank list comes
  // back as "".
  out.list = std::string(TrimBlanks(list));
  std::vector<MassChange> changes;
  // A list that does not parse leaves before the copy is made, raised again as std::runtime_error
  // with "Isotopes: " before the parser's message.
  try {
    changes = ParseMassChanges(out.list);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(std::string("Isotopes: ") + e.what());
  }
  // Each call starts from the model as loaded, never from the one shown, so changes never stack:
  // every list applies to the loaded masses alone.
  out.model = loaded;
  if (!changes.empty()) out.warnings = ApplyMassChanges(out.model, changes, source);
  out.model.FirstMode = shown.FirstMode;
  out.model.LastMode = shown.LastMode;
  out.model.SelectedMode = shown.SelectedMode;
  out.model.PlotShift = shown.PlotShift;
  return out;
}

void ShowModeRange(TForm2State& form, MoleculeModel& model) {
  const int count = model.ModeCount;
  if (count < 1) return;
  // First is clamped before Last, so Last's lower bound is never above count; with 10 modes, a
  // First of 0 and a Last of 12 become 1 and 10.
  model.FirstMode = std::clamp(model.FirstMode, 1, count);
  model.LastMode = std::clamp(model.LastMode, model.FirstMode, count);
  form.Edit2 = std::to_string(model.FirstMode);
  form.Edit3 = std::to_string(model.LastMode);
  if (model.SelectedMode > count) model.SelectedMode = count;
  const int spin = form.SpinEdit1 >= 1 && form.SpinEdit1 <= count ? form.SpinEdit1 : count;
  form.SpinEdit1Min = 1;
  form.SpinEdit1Max = count;
  SetSpinner(form, model, spin);
}

}  // namespace nmv
