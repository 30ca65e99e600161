// The load pipeline: a transaction over a fresh model and a copy of the form state.
#include "load/load_pipeline.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "derived/force_const_file.h"
#include "derived/side_file_io.h"
#include "derived/side_files.h"
#include "derived/smatrix_file.h"
#include "load/isotope_substitution.h"
#include "load/settings_files.h"
#include "model/errors.h"
#include "model/post_load.h"
#include "readers/format_detection.h"
#include "readers/format_table.h"
#include "readers/model_helpers.h"

namespace nmv {

namespace {

struct PendingFile {
  std::string path;
  std::string text;
};

// "filef.inp" and "FILE.FC" as the reader asked, completing ForceConst in the model first.
void addKvatProgramFiles(LoadContext& ctx, std::vector<PendingFile>& files) {
  MoleculeModel& m = ctx.model;
  const KvatProgramFiles& want = ctx.kvatFiles;
  if (want.smatrix) files.push_back({OutputPath(ctx, "filef.inp"), SMatrixFileText(m)});
  switch (want.forceConst) {
    case KvatProgramFiles::ForceConst::None:
      return;
    case KvatProgramFiles::ForceConst::FromModes:
      ForceConstFromModes(m);
      files.push_back({OutputPath(ctx, "FILE.FC"), ForceConstFileText(m)});
      return;
    case KvatProgramFiles::ForceConst::FromHessian:
      if (want.hessianAtoms.empty()) {
        MassWeightForceConst(m, want.hessianDivisor);
        files.push_back({OutputPath(ctx, "FILE.FC"), ForceConstFileText(m)});
      } else {
        MassWeightForceConst(m, want.hessianDivisor, want.hessianAtoms);
        files.push_back({OutputPath(ctx, "FILE.FC"),
                         ForceConstFileText(m, 3 * static_cast<int>(want.hessianAtoms.size()))});
      }
      return;
  }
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

  // A folder is a run of the one format that reads folders, whichever entry is checked; its
  // reader opens the files it needs inside it.
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(path, ec);
  if (folder) {
    const auto found = DetectFormat(path);
    if (!found)
      throw LoadError(path +
                      ": a folder, and not a run folder that can be read (Turbomole: control, "
                      "or vibspectrum with hessian or vib_normal_modes)");
    formCopy.CheckedFormat = *found;
  }
  LoadContext ctx(fresh, formCopy, spectra, user, path, options.outputDir);
  const InputFormatId format = formCopy.CheckedFormat;
  const FormatInfo& row = FormatOf(format);
  fresh.InputFormat = static_cast<int>(format);
  fresh.AtomTypeIsAtomicNumber = row.atomicNumbers;
  fresh.LoadOk = true;
  {
    TextInput in = folder ? TextInput::FromString("", path, ctx.pending)
                          : TextInput(path, ctx.pending, CheckMode::Checked);
    row.read(in, ctx);
    in.Close();
  }
  if (!options.massChanges.empty() && fresh.AtomCount > 0)
    ApplyMassChanges(ctx, options.massChanges);

  LoadOutcome outcome;
  if (fresh.AtomCount < 1 || !fresh.LoadOk) return outcome;

  // Every file is made now and written only after the swap: the reader's first, from the model
  // as read, then the side files, which see the coordinates before centring.
  std::vector<PendingFile> files;
  for (OutputFile& f : ctx.files) files.push_back({OutputPath(ctx, f.name), std::move(f.text)});
  addKvatProgramFiles(ctx, files);

  FindBonds(fresh, row.atomicNumbers ? RadiusTable::ByAtomicNumber : RadiusTable::ByShortType);
  CheckLoadedModel(fresh, path);

  files.push_back({OutputPath(ctx, "file.x"), XFileText(fresh)});
  files.push_back({SpectrumTablePath(options.outputDir, path, spectra),
                   SpectrumTableText(fresh, format, spectra)});
  ComputeGeomCentre(fresh);
  std::string sc, dapo;
  ScFilesText(fresh, sc, dapo);
  files.push_back({OutputPath(ctx, "file.sc"), std::move(sc)});
  files.push_back({OutputPath(ctx, "dapo.txt"), std::move(dapo)});
  CentreMolecule(fresh);

  ShowAtomCount(formCopy, fresh.AtomCount);
  formCopy.Button4Visible = true;
  formCopy.FileName = path;

  model = std::move(fresh);
  form = std::move(formCopy);
  outcome.loaded = true;
  std::vector<std::string>& warnings = ctx.warnings;
  for (const PendingFile& f : files)
    if (auto err = WriteFileReplacing(f.path, f.text)) warnings.push_back(*err);
  if (!options.configDir.empty())
    if (auto err = WriteParFile(options.configDir, form)) warnings.push_back(*err);
  outcome.warnings = std::move(warnings);
  return outcome;
}

}  // namespace nmv
