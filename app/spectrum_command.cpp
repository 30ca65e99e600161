// `nmv spectrum FILE... --kind K [...] -o OUT.{csv,svg,pdf,png}`.
#include "app/spectrum_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/batch_load.h"
#include "appcore/band_spectrum_job.h"
#include "appcore/conformer_spectrum.h"
#include "model/number_text.h"
#include "spectra/agreement.h"
#include "spectra/band_spectrum.h"
#include "spectra/conformers.h"
#include "spectra/experiment_file.h"
#include "spectra/raman_intensity.h"

namespace nmv {

namespace {

// The options as typed. `check` turns them into a `SpectrumRequest`; `run` never reads these
// strings.
struct SpectrumOptions {
  std::vector<std::string> files;
  BatchLoadRequest load;  // --wave-vector
  std::string format;
  std::string kind, shape = "lorentzian", fwhm = "10", scale, fitScale, range, step = "1";
  bool fit = false;
  std::string experiment, boltzmann, temperature = "298.15", weights, size = "1000x600";
  std::string laser;
  bool imaginary = false, reversed = false;
  std::string dpi = "300";
  std::string out;
};

// What the options ask for, checked.
struct SpectrumRequest {
  std::vector<std::string> files;
  BatchLoadRequest load;
  BandSpectrumJob job;
  std::string experiment;
  std::optional<EnergyKind> energy;
  double temperature = 298.15;
  std::optional<double> laserNm;  // Raman intensities for this exciting line; none: activities
  std::vector<double> weights;
  bool imaginary = false, reversed = false;
  int width = 1000, height = 600;
  double dpi = 300;  // of the PNG
  std::string out;
};

// Splits at the first `sep` and parses both sides trimmed; `a` and `b` are written only when both
// parse. Example: "0.94:1.02" gives 0.94 and 1.02, while "0.94" or "0.94:x" returns false.
bool parsePair(const std::string& v, char sep, double& a, double& b) {
  const auto at = v.find(sep);
  if (at == std::string::npos) return false;
  const auto x = ParseRealTrimmed(std::string_view(v).substr(0, at));
  const auto y = ParseRealTrimmed(std::string_view(v).substr(at + 1));
  if (!x || !y) return false;
  a = *x;
  b = *y;
  return true;
}

// The message for bad usage, "" when the options make sense.
std::string check(const SpectrumOptions& o, SpectrumRequest& r) {
  r.load = o.load;
  if (std::string bad = ResolveBatchFormat(o.format, r.load); !bad.empty()) return bad;
  if (o.files.empty()) return "no input file";
  r.files = o.files;
  if (o.kind.empty()) return "--kind is required: ir, raman, vcd, roa, dipole or rotatory";
  if (!KindByName(o.kind, r.job.settings.kind))
    return "--kind must be ir, raman, vcd, roa, dipole or rotatory, not \"" + o.kind + "\"";
  if (o.shape == "lorentzian")
    r.job.settings.shape = LineShape::Lorentzian;
  else if (o.shape == "gaussian")
    r.job.settings.shape = LineShape::Gaussian;
  else
    return "--shape must be lorentzian or gaussian, not \"" + o.shape + "\"";
  const auto fwhm = ParseRealTrimmed(o.fwhm);
  if (!fwhm || !(*fwhm > 0)) return "--fwhm needs a width above 0 in cm-1, not \"" + o.fwhm + "\"";
  r.job.settings.fwhm = *fwhm;
  const auto step = ParseRealTrimmed(o.step);
  if (!step || !(*step > 0))
    return "--step needs a spacing above 0 in cm-1, not \"" + o.step + "\"";
  r.job.settings.step = *step;
  // A given factor and a fitted one cannot both apply.
  if (!o.scale.empty() && o.fit) return "--scale and --fit-scale exclude each other";
  if (!o.scale.empty()) {
    const auto s = ParseRealTrimmed(o.scale);
    if (!s || !(*s >= kSmallestScale && *s <= kLargestScale))
      return "--scale needs a factor from 0.5 to 1.5, not \"" + o.scale + "\"";
    r.job.settings.scale = *s;
  }
  r.job.fit = o.fit;
  // A bare --fit-scale leaves `fitLo` and `fitHi` as the job has them. A given range must satisfy
  // 0.5 <= LO <= HI <= 1.5, and the negated tests also refuse NaN.
  if (o.fit && !o.fitScale.empty() &&
      (!parsePair(o.fitScale, ':', r.job.fitLo, r.job.fitHi) || !(r.job.fitLo >= kSmallestScale) ||
       !(r.job.fitHi >= r.job.fitLo) || !(r.job.fitHi <= kLargestScale)))
    return "--fit-scale needs LO:HI with 0.5 <= LO <= HI <= 1.5, not \"" + o.fitScale + "\"";
  // Fitting needs something to fit against, so --fit-scale without --experiment is refused.
  if (o.fit && o.experiment.empty()) return "--fit-scale needs a measured spectrum (--experiment)";
  if (!o.range.empty()) {
    double a, b;
    // Zero-width or reversed ranges are refused: "400:400" and "4000:400" fail, "400:4000" passes.
    if (!parsePair(o.range, ':', a, b) || !(b > a))
      return "--range needs A:B in cm-1 with A < B, not \"" + o.range + "\"";
    r.job.rangeFrom = a;
    r.job.rangeTo = b;
  }
  r.experiment = o.experiment;
  if (!o.boltzmann.empty()) {
    if (o.boltzmann == "free")
      r.energy = EnergyKind::FreeEnergy;
    else if (o.boltzmann == "scf")
      r.energy = EnergyKind::Scf;
    else
      return "--boltzmann must be free or scf, not \"" + o.boltzmann + "\"";
  }
  // The temperature is checked even when neither populations nor laser intensities use it.
  const auto t = ParseRealTrimmed(o.temperature);
  if (!t || !(*t > 0)) return "--temperature needs kelvin above 0, not \"" + o.temperature + "\"";
  r.temperature = *t;
  if (!o.laser.empty()) {
    if (r.job.settings.kind != SpectrumKind::Raman) return "--laser needs --kind raman";
    const auto nm = ParseRealTrimmed(o.laser);
    if (!nm || !(*nm >= kShortestLaserNm && *nm <= kLongestLaserNm))
      return "--laser needs the exciting line's wavelength in nm (100..2000), not \"" + o.laser +
             "\"";
    r.laserNm = *nm;
    // With --laser the temperature must also fall in the narrower range the message names.
    if (!(*t >= kLowestTemperature && *t <= kHighestTemperature))
      return "--temperature needs kelvin from 1 to 5000 for Raman intensities, not \"" +
             o.temperature + "\"";
  }
  // Each comma piece must parse as a number of at least 0, and the count must match the files. Two
  // files take "0.7,0.3"; "0.7" gives "1 weight(s) for 2 file(s)".
  if (!o.weights.empty()) {
    if (r.energy) return "--weights and --boltzmann exclude each other";
    std::size_t start = 0;
    for (;;) {
      const std::size_t c = o.weights.find(',', start);
      const auto w = ParseRealTrimmed(std::string_view(o.weights).substr(
          start, c == std::string::npos ? std::string::npos : c - start));
      if (!w || *w < 0) return "--weights needs numbers of at least 0, not \"" + o.weights + "\"";
      r.weights.push_back(*w);
      if (c == std::string::npos) break;
      start = c + 1;
    }
    if (r.weights.size() != r.files.size())
      return "--weights gives " + std::to_string(r.weights.size()) + " weight(s) for " +
             std::to_string(r.files.size()) + " file(s)";
  } else if (r.files.size() > 1 && !r.energy) {
    r.energy = EnergyKind::FreeEnergy;
  }
  {
    const auto x = o.size.find('x');
    auto w = x == std::string::npos ? std::nullopt : ParseInt(o.size.substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : ParseInt(o.size.substr(x + 1));
    // The figure has a floor of 200x150, unlike the picture commands.
    if (!w || !h || *w < 200 || *h < 150 || *w > 16384 || *h > 16384)
      return "--size needs WIDTHxHEIGHT in pixels (200x150..16384x16384), not \"" + o.size + "\"";
    r.width = *w;
    r.height = *h;
  }
  {
    const auto dpi = ParseRealTrimmed(o.dpi);
    if (!dpi || !(*dpi >= 30 && *dpi <= 2400))
      return "--dpi needs the PNG's resolution in dots per inch (30..2400), not \"" + o.dpi + "\"";
    r.dpi = *dpi;
  }
  r.imaginary = o.imaginary;
  r.reversed = o.reversed;
  if (o.out.empty()) return "no output file (-o OUT)";
  r.out = o.out;
  // The output name is checked last, after every numeric option.
  if (!IsBandSpectrumFileName(o.out))
    return "cannot tell the output format of " + o.out + "; use .csv, .svg, .pdf or .png";
  return "";
}

int run(SpectrumRequest& r) {
  // Load every file and take its sticks.
  std::vector<Conformer> conformers;
  std::vector<ModeStrengths> strengths;
  for (const std::string& file : r.files) {
    // Every file gets a copy of the shared load options with only the file name changed.
    BatchLoadRequest req = r.load;
    req.file = file;
    BatchLoadResult loaded;
    if (!LoadForBatch(req, loaded)) return 1;
    try {
      TspectraformState chooser;  // the batch loads use the chooser's defaults
      strengths.push_back(StrengthsOf(loaded.model, chooser, r.job.settings.kind, r.imaginary));
    } catch (const std::exception& e) {
      std::cerr << "nmv: " << file << ": " << e.what() << "\n";
      return 1;
    }
    // `strengths` and `conformers` grow together, one entry per file, and any failing file returns
    // at once. So `strengths[i]` always belongs to `conformers[i]` below.
    ModeStrengths& got = strengths.back();
    // Which printed row the values are, when they are not the model's own field.
    if (!got.row.empty())
      std::cout << file << ": values of the row \"" << got.row << "\""
                << (got.kind == SpectrumKind::Raman ? " (the file gives no Raman activities)" : "")
                << "\n";
    // Laser intensities replace the activities before the drawability check, so that check judges
    // the converted values.
    if (r.laserNm) ToLaserIntensities(got, *r.laserNm, r.temperature);
    for (const std::string& w : got.warnings)
      std::cerr << "nmv: warning: " << file << ": " << w << "\n";
    // A curve without any strength would be a line of zeros that looks like a result.
    try {
      CheckStrengthsDrawable(got);
    } catch (const std::exception& e) {
      std::cerr << "nmv: " << file << ": " << e.what()
                << (got.sticks.empty() && got.imaginaryCount > 0 ? "; --imaginary keeps them" : "")
                << "\n";
      return 1;
    }
    // Each conformer starts at weight 1.0. `WeighConformers` then gets the whole list with the
    // energy choice, the given weights and the temperature.
    conformers.push_back({file, std::nullopt, 1.0});
  }
  BandSpectrumResult res;
  try {
    // Populations.
    WeighConformers(conformers, r.energy, r.weights, r.temperature);
    if (r.laserNm)
      std::cout << "Raman intensities: laser " << GeneralText(*r.laserNm, 6) << " nm, "
                << GeneralText(r.temperature, 6) << " K\n";
    // The population table is printed only when there is something to weigh: several files, an
    // energy choice or given weights.
    if (conformers.size() > 1 || r.energy || !r.weights.empty()) {
      if (r.energy) std::cout << "temperature: " << GeneralText(r.temperature, 6) << " K\n";
      std::fputs(ConformerTable(conformers).c_str(), stdout);
    }
    std::vector<Stick> sticks;
    std::vector<int> stickConformer;
    // All sticks are flattened into one list, each carrying its conformer's weight and its 1-based
    // conformer number. Files with 3 and 2 sticks give the numbers {1, 1, 1, 2, 2}.
    for (std::size_t i = 0; i < conformers.size(); ++i)
      for (Stick st : strengths[i].sticks) {
        st.weight = conformers[i].weight;
        sticks.push_back(st);
        stickConformer.push_back(static_cast<int>(i) + 1);
      }

    std::optional<ExperimentalSpectrum> exp;
    if (!r.experiment.empty()) {
      // The experiment is read inside the try, so an unreadable file becomes exit 1; its warnings
      // still go to standard error.
      exp = ReadExperimentFile(r.experiment);
      for (const std::string& w : exp->warnings) std::cerr << "nmv: warning: " << w << "\n";
    }
    res = RunBandSpectrumJob(r.job, std::move(sticks), std::move(stickConformer),
                             exp ? &*exp : nullptr);
    if (r.laserNm) LabelLaserIntensities(res, *r.laserNm, r.temperature);
    // The figure's source label is the single file's name, or "N conformers".
    const std::string source = r.files.size() == 1
                                   ? std::filesystem::path(r.files[0]).filename().string()
                                   : std::to_string(r.files.size()) + " conformers";
    WriteBandSpectrum(r.out, res, BandSpectrumFigure(res, source, 0, r.reversed), r.width, r.height,
                      r.dpi);
  } catch (const std::exception& e) {
    std::cerr << "nmv: " << e.what() << "\n";
    return 1;
  }
  // These lines print only after the file was written. The scale is the one the job ended with,
  // given or fitted.
  std::cout << "scale factor: " << FixedText(res.settings.scale, 5) << "\n";
  // Without an overlap, a given experiment produces only a warning, and the exit status stays 0.
  if (res.overlap)
    std::cout << "overlap: " << FixedText(*res.overlap, 4) << "\n";
  else if (!r.experiment.empty())
    std::cerr << "nmv: warning: " << r.experiment
              << ": no overlap: the computed curve or the measured spectrum is zero wherever "
                 "both have values\n";
  return 0;
}

}  // namespace

BatchCommand AddSpectrumCommand(CLI::App& nmv) {
  auto o = std::make_shared<SpectrumOptions>();
  CLI::App* cmd =
      nmv.add_subcommand("spectrum", "band spectra, measured overlay, scale-factor fit");
  cmd->add_option("FILE", o->files, "the calculation(s); several files are conformers")
      ->type_name("");
  cmd->add_option("-o", o->out, "what to write: .csv, .svg, .pdf or .png")->type_name("OUT");
  AddBatchLoadOptions(*cmd, o->load, o->format);
  cmd->add_option("--kind", o->kind, "ir, raman, vcd, roa, dipole or rotatory")->type_name("K");
  cmd->add_option("--shape", o->shape, "line shape: lorentzian (default) or gaussian")
      ->type_name("S");
  cmd->add_option("--fwhm", o->fwhm, "full width at half maximum in cm-1 (default 10)")
      ->type_name("W");
  cmd->add_option("--scale", o->scale, "frequency scale factor, 0.5 to 1.5 (default 1)")
      ->type_name("S");
  cmd->add_option("--fit-scale", o->fitScale,
                  "fit the scale factor to the experiment within LO:HI, inside 0.5:1.5 "
                  "(default 0.94:1.02)")
      ->type_name("[LO:HI]")
      ->expected(0, 1);
  cmd->add_option("--range", o->range,
                  "frequency range in cm-1 (default: the experiment's, or "
                  "the bands')")
      ->type_name("A:B");
  cmd->add_option("--step", o->step, "grid spacing in cm-1 (default 1)")->type_name("D");
  cmd->add_option("--experiment", o->experiment,
                  "measured spectrum: two-column text/CSV or JCAMP-DX (.jdx, .dx)")
      ->type_name("EXP");
  cmd->add_option("--boltzmann", o->boltzmann,
                  "conformer populations from the free energies (free, the default for several "
                  "files) or the SCF energies (scf)")
      ->type_name("E");
  cmd->add_option("--temperature", o->temperature,
                  "for the populations and the Raman intensities, in K (default 298.15)")
      ->type_name("T");
  cmd->add_option("--laser", o->laser,
                  "raman: intensities for this exciting line in nm (100..2000) at --temperature "
                  "(1..5000 K); without it the curve broadens the activities")
      ->type_name("NM");
  cmd->add_option("--weights", o->weights, "conformer populations given, one per file")
      ->type_name("w1,w2,...");
  cmd->add_flag("--imaginary", o->imaginary, "keep modes with imaginary (negative) frequencies");
  cmd->add_flag("--reversed", o->reversed,
                "figures: higher wavenumbers on the left, as IR spectra are usually drawn");
  cmd->add_option("--size", o->size,
                  "figure size in pixels at 96 per inch (default 1000x600, 10.4 x 6.25 in)")
      ->type_name("WxH");
  cmd->add_option("--dpi", o->dpi,
                  "PNG resolution in dots per inch (default 300): the --size figure drawn with "
                  "WxH * DPI / 96 pixels")
      ->type_name("DPI");
  cmd->footer(
      "\nThe curve: ir is the molar absorptivity epsilon = nu / 9.184e-39 * sum D_i f_i and vcd\n"
      "delta epsilon = nu / 2.296e-39 * sum R_i f_i (L mol^-1 cm^-1; D, R in esu^2 cm^2, f the\n"
      "line shape of area 1 in cm); raman, roa, dipole and rotatory broaden the values\n"
      "themselves; raman with --laser broadens the intensities S (nu0 - nu)^4 / nu /\n"
      "(1 - exp(-hc nu / kT)) (nu0 = 1e7 / NM, hc/k = 1.438777 cm K; in cm^-3 times S).\n"
      "The CSV holds frequency, curve and the experiment (as the file gives it,\n"
      "resampled onto the grid), then the sticks. Standard output ends with \"scale factor: S\"\n"
      "and, with an experiment, \"overlap: O\". Exit status 1 for an error, 2 for bad usage.\n");
  return {cmd, [o, cmd]() -> int {
            SpectrumRequest r;
            // The count of --fit-scale, not its text, decides fitting. It is read on each run,
            // before `check`.
            o->fit = cmd->count("--fit-scale") > 0;
            if (const std::string bad = check(*o, r); !bad.empty()) return UsageError(*cmd, bad);
            return run(r);
          }};
}

}  // namespace nmv
