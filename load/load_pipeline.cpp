// The load pipeline: a transaction over a fresh model and a copy of the form state.
#include "load/load_pipeline.h"

#include <cmath>
#include <utility>

#include "derived/side_file_io.h"
#include "derived/side_files.h"
#include "load/settings_files.h"
#include "model/errors.h"
#include "model/post_load.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"

namespace nmv {

namespace {

void writeSide(const std::string& path, const std::string& text,
               std::vector<std::string>& warnings) {
  if (auto err = WriteFileReplacing(path, text)) warnings.push_back(*err);
}

}  // namespace

void CheckLoadedModel(const MoleculeModel& m, const std::string& path) {
  if (m.AtomCount < 1 || m.AtomCount > m.AtomCapacity() || m.CoordCount != 3 * m.AtomCount)
    throw LoadError(path + ": the load produced " + std::to_string(m.AtomCount) +
                    " atoms for a model sized for " + std::to_string(m.AtomCapacity()));
  if (m.ModeCount < 1 || m.ModeCount > m.ModeCapacity() || m.ModeCount > m.CartDisp.cols() - 1)
    throw LoadError(path + ": the load produced a mode count of " + std::to_string(m.ModeCount) +
                    ", outside the modes read (1.." + std::to_string(m.ModeCapacity()) + ")");
  for (int i = 1; i <= m.AtomCount; ++i) {
    if (m.NeighbourCount[i] < 0 || m.NeighbourCount[i] > 8)
      throw LoadError(path + ": atom " + std::to_string(i) + " has a bad neighbour count");
    for (int s = 1; s <= m.NeighbourCount[i]; ++s) {
      const int k = m.Neighbours[i][s];
      if (k < 1 || k > m.AtomCount || k == i)
        throw LoadError(path + ": atom " + std::to_string(i) + " lists neighbour " +
                        std::to_string(k));
    }
  }
}

LoadOutcome LoadAndReport(const std::string& path, MoleculeModel& model, TForm2State& form,
                          const TspectraformState& spectra, UserDialog& user,
                          const LoadOptions& options) {
  MoleculeModel fresh;
  // What the form's fields and the view had set carries over into the new model.
  fresh.FirstMode = model.FirstMode;
  fresh.LastMode = model.LastMode;
  fresh.SelectedMode = model.SelectedMode;
  fresh.PlotShift = model.PlotShift;
  TForm2State formCopy = form;

  LoadContext ctx{fresh, formCopy, spectra, user, {}, path, options.outputDir, {}};
  const InputFormatId format = formCopy.CheckedFormat;
  fresh.InputFormat = static_cast<int>(format);
  fresh.LoadOk = true;
  {
    TextInput in(path, ctx.pending, CheckMode::Checked);
    ReaderOf(format)(in, ctx);
    in.Close();
  }

  LoadOutcome outcome;
  if (fresh.AtomCount < 1 || !fresh.LoadOk) return outcome;

  FindBonds(fresh,
            StoresAtomicNumbers(format) ? RadiusTable::ByAtomicNumber : RadiusTable::ByShortType);
  CheckLoadedModel(fresh, path);

  std::vector<std::string>& warnings = ctx.warnings;
  writeSide(OutputPath(ctx, "file.x"), XFileText(fresh), warnings);
  writeSide(SpectrumTablePath(options.outputDir, path, spectra),
            SpectrumTableText(fresh, format, spectra), warnings);
  ComputeGeomCentre(fresh);
  std::string sc, dapo;
  ScFilesText(fresh, sc, dapo);
  writeSide(OutputPath(ctx, "file.sc"), sc, warnings);
  writeSide(OutputPath(ctx, "dapo.txt"), dapo, warnings);
  CentreMolecule(fresh);

  ShowAtomCount(formCopy, fresh.AtomCount);
  formCopy.Button4Visible = true;
  formCopy.FileName = path;
  if (!options.configDir.empty())
    if (auto err = WriteParFile(options.configDir, formCopy)) warnings.push_back(*err);

  model = std::move(fresh);
  form = std::move(formCopy);
  outcome.loaded = true;
  outcome.warnings = std::move(warnings);
  return outcome;
}

}  // namespace nmv
