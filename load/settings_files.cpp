// vimo.par and vimo.scr.
#include "load/settings_files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "derived/side_file_io.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/format_table.h"
#include "readers/text_input.h"

namespace nmv {

namespace {

// Every line written to vimo.par and vimo.scr ends in CR LF; the readers skip to the end of each
// line after taking its value.
constexpr const char* kEol = "\r\n";

// An empty folder gives the bare name, so the file is read or written in the current folder;
// join("cfg", "vimo.par") gives "cfg/vimo.par".
std::string join(const std::string& dir, const char* name) {
  return dir.empty() ? std::string(name) : dir + "/" + name;
}

// Creates the folder and any missing parents; an empty folder means the current one and needs
// nothing, and a folder that already exists is not an error.
std::optional<std::string> ensureDir(const std::string& dir) {
  if (dir.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  return std::nullopt;
}

// The folder is made before the write so that a first save into a settings folder that does not
// exist yet still succeeds; a failure from either step is returned as its message.
std::optional<std::string> writeSetting(const std::string& dir, const char* name,
                                        const std::string& text) {
  if (auto err = ensureDir(dir)) return err;
  const std::string path = join(dir, name);
  if (auto err = WriteFileReplacing(path, text, true)) return err;
  return std::nullopt;
}

}  // namespace

// An environment variable that is set but empty counts as unset; with neither variable set the
// path is relative to the current folder.
std::string DefaultConfigDir() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/nmv";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/nmv";
  return ".config/nmv";
}

// Line one holds the last input file's path, line two the format code.
void ReadParFile(const std::string& configDir, TForm2State& form) {
  const std::string path = join(configDir, "vimo.par");
  std::error_code ec;
  // A new user starts with the format recognised from each file's content.
  if (!std::filesystem::exists(path, ec)) {
    form.AutomaticFormat = true;
    return;
  }
  PendingError slot;
  TextInput in(path, slot, CheckMode::Checked);
  const std::string last = in.ReadLine();
  // Only the folder part of the stored path is kept: "/data/run/f.inp" gives "/data/run", "/f.inp"
  // gives "/", and a name without a slash leaves InitialDir as it was.
  const auto slash = last.find_last_of('/');
  const int code = in.ReadInt();
  in.SkipLine();
  in.Close();
  // The form is changed only after both values have been read and the file closed.
  if (slash != std::string::npos) form.InitialDir = slash == 0 ? "/" : last.substr(0, slash);
  form.AutomaticFormat = code == kAutomaticFormat.parCode;
  if (form.AutomaticFormat) return;
  // 0 (no code) and codes of no format read as KVAT, the form's default.
  form.CheckedFormat = FormatByParCode(code).value_or(InputFormatId::Kvat);
}

// Automatic is stored as its own code rather than as the last recognised format, so the next start
// checks Automatic again; line one is FileName, from which ReadParFile later takes InitialDir.
std::optional<std::string> WriteParFile(const std::string& configDir, const TForm2State& form) {
  const int code =
      form.AutomaticFormat ? kAutomaticFormat.parCode : FormatOf(form.CheckedFormat).parCode;
  return writeSetting(configDir, "vimo.par", form.FileName + kEol + std::to_string(code) + kEol);
}

void ReadScrFile(const std::string& configDir, PlotSettings& s) {
  ReadScrFileAt(join(configDir, "vimo.scr"), s);
}

// Unlike vimo.par, read in deferred mode: a missing or unreadable file discards its pending error
// and leaves every setting untouched.
void ReadScrFileAt(const std::string& path, PlotSettings& s) {
  PendingError slot;
  TextInput in(path, slot, CheckMode::Deferred);
  if (!in.IsOpen()) {
    slot.Take();
    return;
  }
  // Each value is read, the rest of its line skipped, and applied only when it read cleanly.
  auto readInt = [&](auto apply) {
    const int32_t v = in.ReadInt();
    in.SkipLine();
    if (in.TakeError() == kErrNone) apply(v);
  };
  auto readReal = [&](auto apply) {
    const double v = in.ReadReal();
    in.SkipLine();
    if (in.TakeError() == kErrNone) apply(v);
  };
  // A box is checked only by the value 1, so 2 clears it; integers are stored back as text, reals
  // as text with the field's number of decimals.
  auto box = [&](bool& field) { readInt([&](int32_t v) { field = v == 1; }); };
  auto colour = [&](int32_t& field) { readInt([&](int32_t v) { field = v; }); };
  auto integer = [&](std::string& field) {
    readInt([&](int32_t v) { field = std::to_string(v); });
  };
  auto real = [&](std::string& field, int decimals) {
    readReal([&](double v) { field = FormatFixed(v, decimals); });
  };

  // This order is the file's line order and must match ScrFileText line for line; moving a field
  // in one function and not the other shifts every later setting.
  box(s.UserDefinedPlotting);
  box(s.ElectricDipoleOn);
  box(s.MagneticDipoleOn);
  box(s.NormalizeDisplacements);
  box(s.MagneticToScreenOrigin);
  colour(s.BackgroundColour);
  colour(s.MoleculeColour);
  colour(s.ArrowColour);
  colour(s.ElectricColour);
  colour(s.MagneticColour);
  colour(s.ArrowLineColour);
  colour(s.ElectricLineColour);
  colour(s.MagneticLineColour);
  integer(s.BondWidth);
  integer(s.ArrowWidth);
  integer(s.ElectricWidth);
  integer(s.MagneticWidth);
  real(s.ElectricScale, 2);
  real(s.MagneticScale, 2);
  integer(s.CutOffPercent);
  integer(s.ArrowLineWidth);
  real(s.ZClipLow, 1);
  real(s.ZClipHigh, 1);
  integer(s.ElectricLineWidth);
  integer(s.MagneticLineWidth);
  // Arrow styles 1..4 are accepted; any other value keeps the current style.
  readInt([&](int32_t v) {
    if (v >= 1 && v <= 4) s.ArrowStyle = v;
  });
  // An index the group does not have would select nothing; keep the current one instead.
  readInt([&](int32_t v) {
    if (v >= 0 && v <= 3) s.ElectricArrowStyle = v;
  });
  readInt([&](int32_t v) {
    if (v >= 0 && v <= 4) s.MagneticArrowStyle = v;
  });
  box(s.BandCharacter);
  // Discards any error still pending, so a short or damaged file is not reported.
  slot.Take();
}

// Text fields are written as stored, without re-parsing, so a field that does not hold a number
// comes back unchanged only if the reader accepts it.
std::string ScrFileText(const PlotSettings& s) {
  std::string t;
  auto line = [&](const std::string& v) { t += v + kEol; };
  auto box = [&](bool b) { line(b ? "1" : "0"); };
  auto num = [&](long long v) { line(std::to_string(v)); };
  box(s.UserDefinedPlotting);
  box(s.ElectricDipoleOn);
  box(s.MagneticDipoleOn);
  box(s.NormalizeDisplacements);
  box(s.MagneticToScreenOrigin);
  num(s.BackgroundColour);
  num(s.MoleculeColour);
  num(s.ArrowColour);
  num(s.ElectricColour);
  num(s.MagneticColour);
  num(s.ArrowLineColour);
  num(s.ElectricLineColour);
  num(s.MagneticLineColour);
  line(s.BondWidth);
  line(s.ArrowWidth);
  line(s.ElectricWidth);
  line(s.MagneticWidth);
  line(s.ElectricScale);
  line(s.MagneticScale);
  line(s.CutOffPercent);
  line(s.ArrowLineWidth);
  line(s.ZClipLow);
  line(s.ZClipHigh);
  line(s.ElectricLineWidth);
  line(s.MagneticLineWidth);
  // An arrow style outside 1..4 is written as 0, which ReadScrFileAt then ignores, keeping the
  // style in force; the electric and magnetic styles are written unchecked.
  num(s.ArrowStyle >= 1 && s.ArrowStyle <= 4 ? s.ArrowStyle : 0);
  num(s.ElectricArrowStyle);
  num(s.MagneticArrowStyle);
  box(s.BandCharacter);
  return t;
}

// Shares writeSetting with vimo.par: the folder is created first, and the reason is returned on
// failure.
std::optional<std::string> WriteScrFile(const std::string& configDir, const PlotSettings& s) {
  return writeSetting(configDir, "vimo.scr", ScrFileText(s));
}

}  // namespace nmv
