// The load pipeline: a transaction over a fresh model and a copy of the form state.
#include "load/load_pipeline.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "derived/force_const_file.h"
#include "derived/side_file_io.h"
#include "derived/side_files.h"
#include "derived/smatrix_file.h"
#include "load/settings_files.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/post_load.h"
#include "readers/format_detection.h"
#include "readers/format_table.h"
#include "readers/model_helpers.h"
#include "vibrations/atom_masses.h"
#include "vibrations/isotope_substitution.h"
#include "vibrations/rigid_motions.h"

namespace nmv {

namespace {

struct PendingFile {
  std::string path;
  std::string text;
};

// "filef.inp" and "FILE.FC" as the reader asked, completing ForceConst in the model first. They
// are made from the modes and masses the file gives (the mass-weighted eigenvectors of a phonon
// file, whatever the model's modes became since), so new masses leave them as they are.
void addKvatProgramFiles(LoadContext& ctx, std::vector<PendingFile>& files) {
  KvatProgramFiles& want = ctx.kvatFiles;
  MoleculeModel& m = want.modesAsRead ? *want.modesAsRead : ctx.model;
  if (want.smatrix) files.push_back({OutputPath(ctx, "filef.inp"), SMatrixFileText(m)});
  switch (want.forceConst) {
    case KvatProgramFiles::ForceConst::None:
      return;
    case KvatProgramFiles::ForceConst::FromModes:
      ForceConstFromModes(m);
      files.push_back({OutputPath(ctx, "FILE.FC"), ForceConstFileText(m)});
      if (&m != &ctx.model) ctx.model.ForceConst = std::move(m.ForceConst);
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

// The format the content of `path` plainly shows when that is not `checked`, or nothing.
std::optional<InputFormatId> otherFormatOf(const std::string& path, InputFormatId checked) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;  // never read a device
  try {
    const auto found = DetectFormat(path);
    // A format detection cannot recognise shares another's layout: a KVAT/OLD file has the
    // S-matrix header of three integers that KVAT is recognised by, which is no plain sign.
    if (!FormatOf(checked).sniff && found == InputFormatId::Kvat) return std::nullopt;
    if (found && *found != checked) return found;
  } catch (const std::exception&) {
    // Unreadable: the reader's own error says so.
  }
  return std::nullopt;
}

// What the reader noted for the form: the mode range, "Linear", a caption.
void applyNotes(const FormNotes& notes, TForm2State& form) {
  if (notes.modeCount > 0) {
    form.Edit3 = std::to_string(notes.modeCount);
    form.SpinEdit1Min = 1;
    form.SpinEdit1Max = notes.modeCount;
    form.SpinEdit1 = notes.modeCount;
    form.Edit1 = FormatFixed(notes.modeFrequency, 2);
  }
  if (notes.linear) form.Label3Visible = true;
  if (!notes.caption.empty()) form.Caption = notes.caption;
}

// "<n> atoms" in the atom-count label.
void showAtomCount(TForm2State& form, int n) {
  form.Label2Visible = true;
  form.Label2 = std::to_string(n) + " atoms";
}

std::string wrongFormatText(InputFormatId found) {
  return "this looks like " + FileKindOf(found) + ": choose " + FormatOf(found).caption +
         " or Automatic in Input Format";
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
  // reader opens the files it needs inside it. With Automatic checked the content says the format
  // (anything else than a file or a folder, a missing file or a device, gets the reader's refusal
  // by name).
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(path, ec);
  if (folder || (formCopy.AutomaticFormat && std::filesystem::is_regular_file(path, ec))) {
    formCopy.CheckedFormat = RequireFormat(path);
    if (options.recognised) options.recognised(formCopy.CheckedFormat);
  }
  // With a format checked by hand, a file the reader refuses may plainly be of another format.
  const bool tellOtherFormat = !folder && !formCopy.AutomaticFormat;
  ReadOptions read;
  read.waveVector = options.waveVector;
  read.chooseWaveVector = options.chooseWaveVector;
  if (!read.chooseWaveVector)
    read.chooseWaveVector = [&user](int32_t count) {
      return user.InputBox(std::to_string(count) + " wave vectors found",
                           "Input the required vector:", "1");
    };
  LoadContext ctx(fresh, spectra, path, options.outputDir, std::move(read));
  const InputFormatId format = formCopy.CheckedFormat;
  const FormatInfo& row = FormatOf(format);
  fresh.InputFormat = static_cast<int>(format);
  fresh.AtomTypeIsAtomicNumber = row.atomicNumbers;
  fresh.Masses = row.massConvention;  // a reader may know better (a Q-Chem checkpoint)
  fresh.LoadOk = true;
  // The reader's messages are shown once it is clear whether it read the file: a file of another
  // format gets one message that names it instead.
  const auto showMessages = [&] {
    for (const std::string& text : ctx.messages) user.Message(text);
    ctx.messages.clear();
  };
  try {
    TextInput in = folder ? TextInput::FromString("", path, ctx.pending)
                          : TextInput(path, ctx.pending, CheckMode::Checked);
    row.read(in, ctx);
    in.Close();
  } catch (const LoadError& e) {
    // The reader's own words (where it stopped, what it expected) stay first.
    if (tellOtherFormat)
      if (const auto other = otherFormatOf(path, format))
        throw LoadError(std::string(e.what()) + "\n" + wrongFormatText(*other));
    showMessages();
    throw;
  } catch (const std::exception&) {
    showMessages();
    throw;
  }
  // A reader that refused the file in its own way ("Cannot read the file") is not heard.
  if (tellOtherFormat && (fresh.AtomCount < 1 || !fresh.LoadOk))
    if (const auto other = otherFormatOf(path, format))
      throw LoadError(path + ": " + wrongFormatText(*other));
  showMessages();
  // The facts every analysis of the model relies on: each atom's element and whether the cell
  // is periodic (the reader's cell, unless a Hessian shows that it holds a molecule), and what
  // the file's format holds.
  fresh.Facts = row.facts;
  for (int a = 1; a <= fresh.AtomCount && a < static_cast<int>(fresh.AtomicNumber.size()); ++a)
    if (fresh.AtomicNumber[a] <= 0) fresh.AtomicNumber[a] = AtomicNumberOf(fresh, a);
  SettleRigidMotions(fresh);
  if (!options.massChanges.empty() && fresh.AtomCount > 0) {
    for (std::string& w : ApplyMassChanges(fresh, options.massChanges, path))
      ctx.warnings.push_back(std::move(w));
    SetModeRange(ctx, fresh.ModeCount, fresh.FirstMode, fresh.LastMode);
  }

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
  files.push_back(
      {SpectrumTablePath(options.outputDir, path, spectra), SpectrumTableText(fresh, spectra)});
  ComputeGeomCentre(fresh);
  std::string sc, dapo;
  ScFilesText(fresh, sc, dapo);
  files.push_back({OutputPath(ctx, "file.sc"), std::move(sc)});
  files.push_back({OutputPath(ctx, "dapo.txt"), std::move(dapo)});
  CentreMolecule(fresh);

  applyNotes(ctx.form, formCopy);
  showAtomCount(formCopy, fresh.AtomCount);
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
