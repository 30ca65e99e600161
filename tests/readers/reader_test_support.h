// Scaffolding of the reader tests: loads through the pipeline, refused loads, line helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "model/molecule_model.h"
#include "readers/format_table.h"
#include "readers/load_context.h"
#include "readers/text_input.h"
#include "tests/test_support.h"

namespace nmv::test {

// The format's menu caption as a test-name part: "Gaussian94" for "Gaussian 94", "ShortG94"
// for "Short g94".
inline std::string FormatCaseName(InputFormatId format) {
  std::string out;
  bool wordStart = true;
  for (const char* p = FormatOf(format).caption; *p; ++p) {
    const unsigned char ch = static_cast<unsigned char>(*p);
    if (!std::isalnum(ch)) {
      wordStart = true;
      continue;
    }
    out += static_cast<char>(wordStart ? std::toupper(ch) : ch);
    wordStart = false;
  }
  return out;
}

// Names the cases of a table whose rows have a `format` and a `name`: "Gaussian94_CutInBlock".
struct FormatRowName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return FormatCaseName(info.param.format) + "_" + info.param.name;
  }
};

// The dipole strength (D^2) the readers make of an IR intensity (km/mol), as Gaussian 98 does.
inline double DipoleStrengthOfIr(double ir, double freq) {
  return ir / std::sqrt(2 * std::numbers::pi) / std::fabs(freq + 0.00001);
}

// Answers input boxes from a script and records what they showed.
struct ScriptedDialog : UserDialog {
  void Message(const std::string& text) override { messages.push_back(text); }
  std::string InputBox(const std::string& title, const std::string& prompt,
                       const std::string& defaultAnswer) override {
    titles.push_back(title);
    prompts.push_back(prompt);
    defaults.push_back(defaultAnswer);
    if (answers.empty()) return defaultAnswer;
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::vector<std::string> messages, titles, prompts, defaults, answers;
};

// A fixture of the project: tests/data/NAME.
inline std::string DataFile(const std::string& name) {
  return SourceDir() + "/tests/data/" + name;
}

// ---- Lines ------------------------------------------------------------------------------------

// The lines of `text` without their line ends (LF or CR LF).
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The first `count` lines, each followed by `eol`.
inline std::string JoinLines(const std::vector<std::string>& lines, std::size_t count,
                             const std::string& eol = "\n") {
  std::string out;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) out += lines[i] + eol;
  return out;
}

// 1-based number of the first line from line `from` on that starts with `prefix`.
inline int LineOf(const std::vector<std::string>& lines, const std::string& prefix, int from = 1) {
  for (std::size_t i = static_cast<std::size_t>(from) - 1; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i) + 1;
  ADD_FAILURE() << "no line starts with \"" << prefix << "\"";
  return 0;
}

inline bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// `text` with the first `from` replaced by `to`; a `from` that is not there is a test failure.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The blank-separated numbers of `line` from 0-based `column` on, up to the first that is not one.
inline std::vector<double> NumbersAfter(const std::string& line, std::size_t column) {
  std::vector<double> out;
  std::istringstream s(line.substr(std::min(column, line.size())));
  for (double v; s >> v;) out.push_back(v);
  return out;
}

// `v` printed with the printf format `f`, for the fixtures written by the tests.
inline std::string Fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// Coordinates as read, before the pipeline centred them.
inline float ReadCoord(const MoleculeModel& m, int atom, int axis) {
  return m.Coords[atom][axis] + m.Centroid[axis];
}

// ---- Successive loads into one model ----------------------------------------------------------

// Loads through the pipeline into one model and form, as the viewer does load after load, so a
// refused load can be checked against what the one before it left. kFormat is the format checked
// unless a call names another.
template <InputFormatId kFormat, class Dialog = CollectingDialog>
struct PipelineLoader {
  MoleculeModel model;
  TForm2State form;
  TspectraformState spectra;
  Dialog user;
  TempDir out;
  std::string outputDir = out.path();  // where the side files go

  LoadOutcome load(const std::string& path, InputFormatId format = kFormat) {
    form.CheckedFormat = format;
    LoadOptions options;
    options.outputDir = outputDir;
    return LoadAndReport(path, model, form, spectra, user, options);
  }
  // Writes `text` as the input file and loads it.
  LoadOutcome loadText(const std::string& text, InputFormatId format = kFormat) {
    const std::string path = out.file("run.out");
    WriteFile(path, text);
    return load(path, format);
  }
  std::string written(const std::string& name) const { return ReadFile(out.file(name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(out.file(name)); }
};

// The reader kRead alone, without the pipeline's centring, bonds and side files.
// What it notes for the form and the user is in ctx.form and ctx.messages.
template <void (*kRead)(TextInput&, LoadContext&)>
struct DirectReader {
  MoleculeModel model;
  TspectraformState spectra;
  TempDir out;
  LoadContext ctx{model, spectra, "", out.path()};

  void readText(const std::string& text) {
    ctx.path = out.file("run.out");
    WriteFile(ctx.path, text);
    TextInput in(ctx.path, ctx.pending);
    kRead(in, ctx);
    in.Close();
  }
};

// A broken input: the file `path`, or when it is empty the text `text`; `phrase` is part of the
// message expected.
struct RefusalCase {
  std::string name;
  std::string path;
  std::string text;
  std::string phrase;
};

// Loads the good file `previous` (of `atoms` atoms) with a fresh Loader, then each case over it:
// every case must be refused with its phrase, and the model (atom count, frequencies) and the
// form (caption, atom-count label, "Last mode") must stay as the good load left them.
template <class Loader>
void ExpectRefusalsKeepThePreviousModel(const std::string& previous, int atoms,
                                        const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Loader l;
    ASSERT_TRUE(l.load(previous).loaded);
    const TForm2State formBefore = l.form;
    const std::vector<float> freqBefore = l.model.Freq;
    try {
      if (c.path.empty())
        l.loadText(c.text);
      else
        l.load(c.path);
      ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
    EXPECT_EQ(l.model.AtomCount, atoms);
    EXPECT_EQ(l.model.Freq, freqBefore);
    EXPECT_EQ(l.form.Caption, formBefore.Caption);
    EXPECT_EQ(l.form.Label2, formBefore.Label2);
    EXPECT_EQ(l.form.Edit3, formBefore.Edit3);
  }
}

// ---- One load into a fresh model --------------------------------------------------------------

// What one load gave, with the side files it left.
struct Loaded {
  MoleculeModel model;
  TForm2State form;
  CollectingDialog user;
  LoadOutcome outcome;
  std::string table;    // file.tab
  std::string scratch;  // tem.scr
};

// One folder for the inputs the tests write and the files every load leaves, whose old copies
// are removed rather than overwritten: the cut tests load a few hundred times, and on some disks
// removing a folder or truncating a file waits for the disk.
inline const TempDir& WorkDir() {
  static const TempDir dir;
  return dir;
}

inline void ClearWorkOutputs() {
  for (const char* f : {"file.tab", "file.x", "file.sc", "dapo.txt", "tem.scr"})
    std::remove(WorkDir().file(f).c_str());
}

// Writes `text` as the input file of the work folder; returns its path.
inline std::string WriteWorkInput(const std::string& text) {
  const std::string path = WorkDir().file("input.out");
  std::remove(path.c_str());
  WriteFile(path, text);
  return path;
}

// Loads `path` as `format` the way the viewer does, with the side files in `dir`, and reads back
// file.tab and tem.scr.
inline void LoadInto(Loaded& l, const std::string& path, InputFormatId format, const TempDir& dir,
                     const TspectraformState& spectra = {}) {
  LoadOptions options;
  options.outputDir = dir.path();
  l.form.CheckedFormat = format;
  l.outcome = LoadAndReport(path, l.model, l.form, spectra, l.user, options);
  l.table = ReadFile(dir.file("file.tab"));
  l.scratch = ReadFile(dir.file("tem.scr"));
}

// The same in the work folder, cleared of the side files of the load before.
inline void LoadInto(Loaded& l, const std::string& path, InputFormatId format,
                     const TspectraformState& spectra = {}) {
  ClearWorkOutputs();
  LoadInto(l, path, format, WorkDir(), spectra);
}

// As LoadInto in the work folder, into a fresh Loaded.
inline Loaded Load(const std::string& path, InputFormatId format,
                   const TspectraformState& spectra = {}) {
  Loaded l;
  LoadInto(l, path, format, spectra);
  return l;
}

// Writes `text` as the input file and loads it.
inline void LoadText(Loaded& l, const std::string& text, InputFormatId format) {
  LoadInto(l, WriteWorkInput(text), format);
}

// Loads `path` over a model that already holds a molecule, expects the load to be refused and
// the old molecule and form to stay; returns the message.
inline std::string Refusal(const std::string& path, InputFormatId format) {
  MoleculeModel model;
  AllocateModel(model, 2, 1);
  model.AtomCount = 2;
  model.ModeCount = 1;
  model.Freq[1] = 123.0f;
  TForm2State form;
  form.CheckedFormat = format;
  form.Edit3 = "1";
  CollectingDialog user;
  ClearWorkOutputs();
  LoadOptions options;
  options.outputDir = WorkDir().path();
  try {
    LoadAndReport(path, model, form, TspectraformState{}, user, options);
  } catch (const LoadError& e) {
    EXPECT_EQ(model.AtomCount, 2);
    EXPECT_EQ(model.ModeCount, 1);
    EXPECT_EQ(model.Freq[1], 123.0f);
    EXPECT_EQ(form.Edit3, "1");
    EXPECT_FALSE(form.Button4Visible);
    return e.what();
  }
  ADD_FAILURE() << path << " was loaded";
  return {};
}

inline std::string RefusalOfText(const std::string& text, InputFormatId format) {
  return Refusal(WriteWorkInput(text), format);
}

// The rows "Z x y z" of the Gaussian orientation block whose title is lines[title]: rows
// "centre Z [type] x y z" from the fifth line after the title up to the dashes.
inline std::vector<std::vector<double>> OrientationRows(const std::vector<std::string>& lines,
                                                        std::size_t title) {
  std::vector<std::vector<double>> rows;
  for (std::size_t k = title + 5; k < lines.size() && lines[k].find("---") == std::string::npos;
       ++k) {
    const std::vector<double> v = NumbersAfter(lines[k], 0);
    const std::size_t c = v.size();
    rows.push_back({v[1], v[c - 3], v[c - 2], v[c - 1]});
  }
  return rows;
}

// ---- The three-column listings of Gaussian 98 and the short Gaussian 94 form -----------------

// The rows of a three-column listing, read here independently of the readers.
struct ThreeColumnListing {
  std::vector<double> freq, ir, raman, depol, dip, rot;
  std::vector<std::vector<double>> disp;      // [mode][coordinate 0..3N-1]
  std::vector<std::vector<double>> geometry;  // last orientation block: Z x y z
};

inline ThreeColumnListing ParseThreeColumnListing(const std::string& text) {
  ThreeColumnListing l;
  const std::vector<std::string> lines = SplitLines(text);
  bool inFrequencies = false;
  std::size_t blockStart = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (!inFrequencies && line.find(" orientation:") != std::string::npos) {
      l.geometry = OrientationRows(lines, n);
    }
    if (line.rfind(" Harmonic frequencies", 0) == 0) inFrequencies = true;
    if (!inFrequencies) continue;
    auto add = [&](std::vector<double>& to) {
      for (double v : NumbersAfter(line, 16)) to.push_back(v);
    };
    if (line.rfind(" Frequencies --", 0) == 0) {
      blockStart = l.freq.size();
      add(l.freq);
    }
    if (line.rfind(" IR Inten", 0) == 0) add(l.ir);
    if (line.rfind(" Raman Activ", 0) == 0) add(l.raman);
    if (line.rfind(" Depolar", 0) == 0) add(l.depol);
    if (line.rfind(" Dip. str.", 0) == 0) add(l.dip);
    if (line.rfind(" Rot. str.", 0) == 0) add(l.rot);
    if (line.rfind(" Atom AN", 0) == 0) {
      const std::size_t count = l.freq.size() - blockStart;
      l.disp.resize(l.freq.size());
      for (std::size_t i = 0; i < l.geometry.size(); ++i) {
        const std::vector<double> v = NumbersAfter(lines[n + 1 + i], 0);
        for (std::size_t k = 0; k < count; ++k)
          for (std::size_t c = 0; c < 3; ++c) l.disp[blockStart + k].push_back(v[2 + 3 * k + c]);
      }
    }
  }
  return l;
}

// Checks the model against the whole listing. IrIntensity holds the printed IR intensity (km/mol);
// `dipoleOfIr` is the dipole strength the reader keeps in DipStrength for a printed IR intensity
// at a frequency (a printed dipole-strength row is stored as it stands), or null when the reader
// keeps none.
inline void ExpectThreeColumnListing(const MoleculeModel& m, const ThreeColumnListing& l,
                                     float (*dipoleOfIr)(double ir, float freq)) {
  ASSERT_EQ(m.AtomCount, static_cast<int>(l.geometry.size()));
  ASSERT_EQ(m.ModeCount, static_cast<int>(l.freq.size()));
  for (int i = 1; i <= m.AtomCount; ++i)
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(ReadCoord(m, i, a), l.geometry[i - 1][a], 2e-6) << "atom " << i << " axis " << a;
  for (int k = 1; k <= m.ModeCount; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(l.freq[k - 1])) << "mode " << k;
    EXPECT_EQ(m.RamanActivity[k], static_cast<float>(l.raman[k - 1])) << "mode " << k;
    EXPECT_EQ(m.DepolRatio[k], static_cast<float>(l.depol[k - 1])) << "mode " << k;
    EXPECT_EQ(m.IrIntensity[k], static_cast<float>(l.ir[k - 1])) << "mode " << k;
    if (dipoleOfIr) {
      const float d =
          l.dip.empty() ? dipoleOfIr(l.ir[k - 1], m.Freq[k]) : static_cast<float>(l.dip[k - 1]);
      EXPECT_EQ(m.DipStrength[k], d) << "mode " << k;
    }
    if (!l.rot.empty()) {
      EXPECT_EQ(m.RotStrengthRead[k], static_cast<float>(l.rot[k - 1])) << "mode " << k;
    }
    ASSERT_EQ(l.disp[k - 1].size(), static_cast<std::size_t>(m.CoordCount));
    for (int r = 1; r <= m.CoordCount; ++r)
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(l.disp[k - 1][r - 1]))
          << "mode " << k << " coordinate " << r;
  }
}

// ---- The five-column listings of Gaussian 90 and 94 -------------------------------------------

// The rows of a five-column listing, read here independently of the readers.
struct FiveColumnListing {
  std::vector<double> freq, ir, raman, depol;
  std::vector<std::vector<double>> disp;      // [mode][coordinate 0..3N-1]
  std::vector<std::vector<double>> geometry;  // last orientation block: Z x y z
  std::vector<double> charges;                // last charges block after that geometry
};

inline FiveColumnListing ParseFiveColumnListing(const std::string& text) {
  FiveColumnListing l;
  const std::vector<std::string> lines = SplitLines(text);
  bool inFrequencies = false;
  std::size_t blockStart = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (!inFrequencies && line.find(" orientation:") != std::string::npos) {
      l.geometry = OrientationRows(lines, n);
      l.charges.clear();
    }
    if (!inFrequencies && line.rfind(" Total atomic charges", 0) == 0) {
      l.charges.clear();
      for (std::size_t i = 0; i < l.geometry.size(); ++i)
        l.charges.push_back(NumbersAfter(lines[n + 2 + i], 7).at(0));
    }
    if (line.find("Harmonic frequencies") == 1) inFrequencies = true;
    if (!inFrequencies) continue;
    auto add = [&](std::vector<double>& to) {
      for (double v : NumbersAfter(line, 22)) to.push_back(v);
    };
    if (line.find("Frequencies ---") != std::string::npos) {
      blockStart = l.freq.size();
      add(l.freq);
    }
    if (line.find("IR Intensities ---") != std::string::npos) add(l.ir);
    if (line.find("Raman Activities ---") != std::string::npos) add(l.raman);
    if (line.find("Depolarizations ---") != std::string::npos) add(l.depol);
    if (line.rfind(" Coord Atom Element:", 0) == 0) {
      l.disp.resize(l.freq.size());
      for (std::size_t r = 0; r < 3 * l.geometry.size(); ++r) {
        const std::vector<double> v = NumbersAfter(lines[n + 1 + r], 22);
        for (std::size_t k = 0; k < v.size(); ++k) l.disp[blockStart + k].push_back(v[k]);
      }
    }
  }
  return l;
}

// Checks the model against the listing's first `modes` modes; IrIntensity holds the printed IR
// intensity (km/mol).
inline void ExpectFiveColumnListing(const MoleculeModel& m, const FiveColumnListing& l,
                                    std::size_t modes) {
  ASSERT_EQ(m.AtomCount, static_cast<int>(l.geometry.size()));
  ASSERT_EQ(m.ModeCount, static_cast<int>(modes));
  for (int i = 1; i <= m.AtomCount; ++i) {
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(ReadCoord(m, i, a), l.geometry[i - 1][a], 2e-6) << "atom " << i << " axis " << a;
    EXPECT_EQ(m.AtomCharge[i], l.charges.empty() ? 0.0f : static_cast<float>(l.charges[i - 1]));
  }
  for (int k = 1; k <= m.ModeCount; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(l.freq[k - 1])) << "mode " << k;
    EXPECT_EQ(m.IrIntensity[k], static_cast<float>(l.ir[k - 1])) << "mode " << k;
    EXPECT_EQ(m.RamanActivity[k], static_cast<float>(l.raman[k - 1])) << "mode " << k;
    EXPECT_EQ(m.DepolRatio[k], static_cast<float>(l.depol[k - 1])) << "mode " << k;
    ASSERT_EQ(l.disp[k - 1].size(), static_cast<std::size_t>(m.CoordCount));
    for (int r = 1; r <= m.CoordCount; ++r)
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(l.disp[k - 1][r - 1]))
          << "mode " << k << " coordinate " << r;
  }
}

// Every cut of the fixture `file` from its first orientation block to the end of the data it
// needs (the last coordinate row of a five-column listing, the last displacement row of a
// three-column one) is refused as `format`, at each line end and in the middle of each line.
// (Cuts before the first orientation block leave a file without geometry or frequencies, as the
// empty file does.)
inline void ExpectEveryCutRefused(const std::string& file, InputFormatId format) {
  const std::vector<std::string> lines = SplitLines(ReadFile(DataFile(file)));
  std::size_t from = lines.size();
  std::size_t needed = 0;
  std::size_t atoms = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (from == lines.size() && lines[n].find(" orientation:") != std::string::npos) from = n;
    if (lines[n].find(" orientation:") != std::string::npos)
      for (atoms = 0; lines[n + 5 + atoms].find("---") == std::string::npos;) ++atoms;
    // Five columns: a row per coordinate; three columns: a row per atom.
    if (lines[n].rfind(" Coord Atom Element:", 0) == 0) needed = n + 1 + 3 * atoms;
    if (lines[n].rfind(" Atom AN", 0) == 0) needed = n + 1 + atoms;
  }
  ASSERT_LT(from, needed);
  for (std::size_t cut = from; cut < needed; ++cut) {
    for (bool half : {false, true}) {
      std::string text = JoinLines(lines, cut);
      if (half) text += lines[cut].substr(0, lines[cut].size() / 2);
      const std::string msg = RefusalOfText(text, format);
      EXPECT_TRUE(msg.find("the file ends") != std::string::npos ||
                  msg.find("expected") != std::string::npos)
          << file << " cut at line " << cut << (half ? " and a half" : "") << ": " << msg;
    }
  }
  Loaded l;
  LoadText(l, JoinLines(lines, needed), format);
  EXPECT_TRUE(l.outcome.loaded) << file;
}

// A garbage line put in front of `before`: the load is refused with `phrase`, or (no phrase) it
// gives what the clean text gives (file.tab and the displacements).
struct GarbageCase {
  const char* before;
  const char* phrase;
};

// Loads `text` as `format` with a garbage line put in front of each case's `before`.
inline void ExpectGarbage(const std::string& text, const std::vector<GarbageCase>& cases,
                          InputFormatId format) {
  Loaded clean;
  LoadText(clean, text, format);
  ASSERT_TRUE(clean.outcome.loaded);
  const std::string garbage = " garbage 12.5 ### not a row\n";
  for (const GarbageCase& c : cases) {
    const std::string broken = Replaced(text, c.before, garbage + c.before);
    if (!c.phrase) {
      Loaded l;
      LoadText(l, broken, format);
      ASSERT_TRUE(l.outcome.loaded) << c.before;
      EXPECT_EQ(l.table, clean.table) << c.before;
      ASSERT_EQ(l.model.ModeCount, clean.model.ModeCount) << c.before;
      ASSERT_EQ(l.model.CoordCount, clean.model.CoordCount) << c.before;
      for (int k = 1; k <= clean.model.ModeCount; ++k)
        for (int r = 1; r <= clean.model.CoordCount; ++r)
          ASSERT_EQ(l.model.CartDisp[r][k], clean.model.CartDisp[r][k])
              << c.before << ": mode " << k << " coordinate " << r;
      continue;
    }
    const std::string msg = RefusalOfText(broken, format);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.before << ": " << msg;
  }
}

}  // namespace nmv::test
