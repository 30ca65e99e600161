// `nmv report FILE... [--kind K] [--fwhm W] [--mode K] [picture options] -o OUT.html`.
#include "app/report_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch_load.h"
#include "appcore/plot_settings_file.h"
#include "appcore/web_report_job.h"
#include "load/settings_files.h"
#include "model/file_extension.h"
#include "model/number_text.h"
#include "output/web_report.h"
#include "readers/format_table.h"
#include "render/model_turns.h"
#include "vibrations/band_character.h"

namespace nmv {

namespace {

// Raw option text with its defaults. Only `check` interprets it, and `run` re-reads `mode` and the
// view strings.
struct ReportOptions {
  std::vector<std::string> files;
  BatchLoadRequest load;
  std::string format, out, title, kind = "ir", shape = "lorentzian", fwhm = "10", mode, zoom = "1",
                                  displacement = "1.0", rot, settings;
  bool noNumbers = false, noSymbols = false;
};

// The message for bad usage, "" when the options make sense.
std::string check(ReportOptions& o, ReportSpectrum& spectrum, std::string rot[3]) {
  if (std::string bad = ResolveBatchFormat(o.format, o.load); !bad.empty()) return bad;
  if (o.files.empty()) return "no input file";
  if (o.out.empty()) return "no output file (-o OUT.html)";
  const std::string ext = LowerCaseExtension(o.out);
  // The extension is compared lower-cased, so "Report.HTML" is accepted and "report.txt" is not.
  if (ext != ".html" && ext != ".htm") return "-o " + o.out + ": the report is a .html file";
  if (!KindByName(o.kind, spectrum.kind))
    return "--kind must be ir, raman, vcd, roa, dipole or rotatory, not \"" + o.kind + "\"";
  if (o.shape == "lorentzian")
    spectrum.shape = LineShape::Lorentzian;
  else if (o.shape == "gaussian")
    spectrum.shape = LineShape::Gaussian;
  else
    return "--shape must be lorentzian or gaussian, not \"" + o.shape + "\"";
  const auto fwhm = ParseRealTrimmed(o.fwhm);
  // The negated test refuses 0, negatives and NaN alike.
  if (!fwhm || !(*fwhm > 0)) return "--fwhm needs a width above 0 in cm-1, not \"" + o.fwhm + "\"";
  spectrum.fwhm = *fwhm;
  // --mode is only checked to be an integer here; its range depends on each file and is checked in
  // `run`.
  if (!o.mode.empty() && !ParseIntTrimmed(o.mode))
    return "--mode needs a mode number, not \"" + o.mode + "\"";
  const auto zoom = ParseRealTrimmed(o.zoom);
  // The zoom must be above 0, with no upper bound here.
  if (!zoom || !(*zoom > 0)) return "--zoom needs a number above 0, not \"" + o.zoom + "\"";
  if (!ParseRealTrimmed(o.displacement))
    return "--displacement needs a number, not \"" + o.displacement + "\"";
  if (!o.rot.empty()) {
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
      const std::size_t c = o.rot.find(',', start);
      // This demands a comma after the first two angles and none after the third, so exactly three
      // parts pass. "10,20,30" gives "10", "20", "30"; "10,20" fails at k = 1 and "1,2,3,4" fails
      // at k = 2.
      if ((k < 2) == (c == std::string::npos)) return "--rot needs three angles X,Y,Z";
      const std::string part = o.rot.substr(start, c == std::string::npos ? c : c - start);
      if (!ParseRealTrimmed(part)) return "--rot needs three angles X,Y,Z";
      rot[k] = std::string(TrimBlanks(part));
      start = c + 1;
    }
  }
  return "";
}

int run(const ReportOptions& o, const ReportSpectrum& spectrum, const std::string rot[3]) {
  PlotSettings settings;
  try {
    // The settings are read once, before any file, and shared by every section; an unreadable file
    // stops with exit 1.
    LoadPlotSettings(o.settings, settings);
  } catch (const std::exception& e) {
    std::cerr << "nmv: " << e.what() << "\n";
    return 1;
  }
  std::vector<BatchLoadResult> loaded(o.files.size());
  std::vector<ReportFile> files;
  for (std::size_t i = 0; i < o.files.size(); ++i) {
    // Each file gets a copy of the shared load options with only the file name changed.
    BatchLoadRequest req = o.load;
    req.file = o.files[i];
    if (!LoadForBatch(req, loaded[i])) return 1;
    MoleculeModel& m = loaded[i].model;
    TForm2State& form = loaded[i].form;
    // Only the mode count is tested; a file with no modes stops the whole report with exit 1.
    if (m.ModeCount < 1) {
      std::cerr << "nmv: " << o.files[i] << " holds no normal mode to show\n";
      return 1;
    }
    // The view strings are written into the form before `ApplyAxisRotations`, which must see them.
    form.Edit6 = o.zoom;
    form.Edit7 = o.displacement;
    form.Edit8 = rot[0];
    form.Edit9 = rot[1];
    form.Edit10 = rot[2];
    ApplyAxisRotations(m, form);
    PictureFlags flags;
    flags.ShowAtomNumbers = o.noNumbers ? 'n' : 'y';
    flags.ShowAtomSymbols = o.noSymbols ? 'n' : 'y';
    ReportView view = ReportViewOf(m, ViewTransform{}, form, settings, flags);
    // Mode 1 is the view's first choice; a valid --mode replaces it on the stored copy after
    // `ReportFileOf`.
    view.selectedMode = 1;
    ReportFile f = ReportFileOf(m, o.files[i], FormatOf(loaded[i].format).caption, view,
                                TspectraformState{}, spectrum);
    if (!o.mode.empty()) {
      // The dereference is safe because `check` already parsed this text.
      const int k = *ParseIntTrimmed(o.mode);
      if (k < 1 || k > m.ModeCount) {
        std::cerr << "nmv: mode " << k << " is not among the modes 1.." << m.ModeCount << " of "
                  << o.files[i] << "\n";
        return 1;
      }
      f.view.selectedMode = k;
    }
    files.push_back(std::move(f));
  }
  std::string title = o.title;
  // One file titles the page "NAME: normal modes"; three files give "Normal modes of 3 files".
  if (title.empty())
    title = files.size() == 1 ? files[0].name + ": normal modes"
                              : "Normal modes of " + std::to_string(files.size()) + " files";
  try {
    WriteWebReport(o.out, files, spectrum, title);
  } catch (const std::exception& e) {
    std::cerr << "nmv: " << e.what() << "\n";
    return 1;
  }
  // The success note goes to standard error, like every other message here.
  std::cerr << "nmv: wrote " << o.out << "\n";
  return 0;
}

}  // namespace

BatchCommand AddReportCommand(CLI::App& nmv) {
  auto o = std::make_shared<ReportOptions>();
  CLI::App* cmd =
      nmv.add_subcommand("report", "a web page with every mode animated, the table and spectrum");
  cmd->footer(
      "\nWrites one self-contained HTML file (no network needed) holding, for each FILE, the\n"
      "molecule with its modes animated, the band spectrum (click a band to see its mode) and\n"
      "the table of modes. The picture follows the saved plot options (vimo.scr) as nmv render\n"
      "does. Exit status 1 for a load or write error, 2 for bad usage.\n");
  cmd->add_option("FILE", o->files, "the calculation(s); each gets its own section")->type_name("");
  cmd->add_option("-o", o->out, "the report to write (.html)")->type_name("OUT");
  AddBatchLoadOptions(*cmd, o->load, o->format);
  cmd->add_option("--title", o->title, "the page's title (default: the file name)")
      ->type_name("TEXT");
  cmd->add_option("--kind", o->kind,
                  "band spectrum: ir (default), raman, vcd, roa, dipole, rotatory")
      ->type_name("K");
  cmd->add_option("--shape", o->shape, "line shape: lorentzian (default) or gaussian")
      ->type_name("S");
  cmd->add_option("--fwhm", o->fwhm, "band width in cm-1 (default 10)")->type_name("W");
  cmd->add_option("--mode", o->mode, "the mode shown first (default 1)")->type_name("K");
  cmd->add_option("--zoom", o->zoom, "geometry zoom (default 1)")->type_name("Z");
  cmd->add_option("--displacement", o->displacement, "displacement scale (default 1.0)")
      ->type_name("S");
  cmd->add_option("--rot", o->rot, "turns about the x, y and z axes in degrees")
      ->type_name("X,Y,Z");
  cmd->add_option("--settings", o->settings,
                  "plot options file (default: the viewer's saved vimo.scr)")
      ->type_name("VIMO_SCR");
  cmd->add_flag("--no-numbers", o->noNumbers, "no atom numbers");
  cmd->add_flag("--no-symbols", o->noSymbols, "no atom symbols");
  // Each run starts from fresh outputs, so turns default to "0" when --rot is absent.
  return {cmd, [o, cmd]() -> int {
            ReportSpectrum spectrum;
            std::string rot[3] = {"0", "0", "0"};
            if (const std::string bad = check(*o, spectrum, rot); !bad.empty())
              return UsageError(*cmd, bad);
            return run(*o, spectrum, rot);
          }};
}

}  // namespace nmv
