// The batch picture commands: the viewer's load, Plot and refresh steps without a window.
#include "app/picture_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/batch_load.h"
#include "appcore/gif_picture_size.h"
#include "appcore/picture_export.h"
#include "appcore/plot_settings_file.h"
#include "appcore/progress.h"
#include "appcore/refresh_picture.h"
#include "appcore/vibration_gif.h"
#include "appcore/vibration_video.h"
#include "appcore/viewer_state.h"
#include "load/settings_files.h"
#include "model/file_extension.h"
#include "model/number_text.h"
#include "model/plot_settings.h"
#include "model/replacing_file.h"
#include "output/animated_gif.h"
#include "output/bmp_file.h"
#include "output/gif_writer.h"
#include "output/jpeg_file.h"
#include "output/plot_file.h"
#include "output/png_file.h"
#include "output/video_writer.h"
#include "render/figure_typography.h"
#include "render/image.h"
#include "render/picture_fit.h"
#include "render/qpainter_surface.h"
#include "render/vibration_frames.h"
#include "render/view_transform.h"

namespace nmv {

namespace {

// Defaults stand for every option left out. The view values are kept as text because they go into
// the form's text fields just as typed, and only after `check` has parsed and trimmed them.
struct PictureRequest {
  BatchLoadRequest load;
  std::string out;
  // At most one of `mode` and `closest` picks the mode; with neither, `prepare` keeps the spinner
  // the load left, or 1.
  std::optional<int> mode;
  std::optional<std::string> closest;
  int width = 800, height = 600;
  std::string zoom = "1", displacement = "1.0";
  std::string rot[3] = {"0", "0", "0"};
  std::string shift[2] = {"0", "0"};
  std::string align[3] = {"0", "0", "0"};
  bool stereo = false, numbers = true, symbols = true, dipoles = true;
  bool bandCharacter = false;  // on top of the settings file's switch
  std::optional<std::string> settings;
  int delay = 20;
  double dpi = 300;          // of a PNG
  int fps = 25, cycles = 4;  // movies only
};

// Splits on every comma and keeps empty pieces, so "1,,2" gives {"1", "", "2"}, "5" gives {"5"},
// and "" gives one empty piece. Callers find bad input through the piece count and the parse of
// each piece.
std::vector<std::string> splitCommas(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t c = s.find(',', start);
    parts.push_back(s.substr(start, c == std::string::npos ? std::string::npos : c - start));
    if (c == std::string::npos) break;
    start = c + 1;
  }
  return parts;
}

// The options as typed; checked by `check` once CLI11 has sorted them.
struct PictureOptions {
  // CLI11 writes some options straight into `r` (the file, `-o`, `--stereo`, `--band-character`).
  // The rest land in these strings, and `check` converts them into `r`; an empty string means the
  // option was not given.
  PictureRequest r;
  std::string format, mode, closest, size, zoom, displacement, rot, shift, align, delay, settings;
  std::string dpi;
  std::string fps, cycles;
  bool noNumbers = false, noSymbols = false, noDipoles = false;
};

// Every option is bound by reference into `o`, so `o` must outlive the parse; `addCommand` keeps
// it in a shared pointer for that reason. The `animate` switch decides which of
// --delay/--fps/--cycles or --dpi/--band-character exist at all, so the other group's strings stay
// empty.
void addPictureOptions(CLI::App& cmd, PictureOptions& o, bool animate) {
  cmd.add_option("FILE", o.r.load.file, "the calculation to load")->type_name("");
  cmd.add_option("-o", o.r.out,
                 animate ? "the animation to write: .gif, or a movie .mp4 (H.264) or .webm (VP9)"
                         : "the picture to write: .png, .bmp, .jpg, .gif, .plt (HP-GL/2), "
                           ".svg or .pdf")
      ->type_name("OUT");
  AddBatchLoadOptions(cmd, o.r.load, o.format);
  cmd.add_option("--mode", o.mode, "the mode by number")->type_name("K");
  cmd.add_option("--closest", o.closest, "the mode closest to FREQ cm-1")->type_name("FREQ");
  cmd.add_option("--size", o.size,
                 "picture size in pixels (default 800x600); a GIF larger than 1024x768 is "
                 "drawn at the largest size of that shape that fits, as the viewer saves it")
      ->type_name("WxH");
  cmd.add_option("--zoom", o.zoom, "geometry zoom (default 1)")->type_name("Z");
  cmd.add_option("--displacement", o.displacement, "displacement scale (default 1.0)")
      ->type_name("S");
  cmd.add_option("--rot", o.rot, "turns about the x, y and z axes in degrees")->type_name("X,Y,Z");
  cmd.add_option("--shift", o.shift, "shift in Angstrom")->type_name("X,Y");
  cmd.add_option("--align", o.align, "atoms at the origin, on the y axis, on the x axis")
      ->type_name("A,B,C");
  cmd.add_flag("--stereo", o.r.stereo, "stereo pair");
  cmd.add_flag("--no-numbers", o.noNumbers, "no atom numbers");
  cmd.add_flag("--no-symbols", o.noSymbols, "no atom symbols");
  cmd.add_flag("--no-dipoles", o.noDipoles, "no transition dipoles");
  cmd.add_option("--settings", o.settings,
                 "plot options file (default: the viewer's saved vimo.scr)")
      ->type_name("VIMO_SCR");
  if (animate) {
    cmd.add_option("--delay", o.delay, "GIF frame delay in 1/100 s (default 20)")->type_name("N");
    cmd.add_option("--fps", o.fps, "movie frames per second, 1..120 (default 25)")->type_name("N");
    cmd.add_option("--cycles", o.cycles, "movie vibration periods, 1..1000 (default 4)")
        ->type_name("N");
  } else {
    cmd.add_option("--dpi", o.dpi,
                   "PNG resolution in dots per inch (default 300): the --size picture drawn "
                   "with WxH * DPI / 96 pixels")
        ->type_name("DPI");
    cmd.add_flag("--band-character", o.r.bandCharacter,
                 "the mode's band character under the picture");
  }
}

// The values a picture can be drawn with: beyond them the coordinates overflow the pixels.
constexpr double kLargestZoom = 100, kLargestDisplacement = 1000, kLargestTurn = 3600;

// Checks and converts the typed values; the message for bad usage, "" when all is well.
std::string check(PictureOptions& o, bool animate) {
  PictureRequest& r = o.r;
  // Needs exactly `n` comma pieces, each a real number within ±`largest`, and stores each trimmed
  // piece. The negated comparison also refuses NaN. Example: "10, 20,30" with n = 3 stores "10",
  // "20" and "30"; "10,20" fails on the count.
  auto numbers = [](const std::string& v, std::size_t n, std::string* dst, double largest = 1e300) {
    const auto parts = splitCommas(v);
    if (parts.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      const auto x = ParseRealTrimmed(parts[i]);
      if (!x || !(std::fabs(*x) <= largest)) return false;
      dst[i] = std::string(TrimBlanks(parts[i]));
    }
    return true;
  };
  // The format is resolved first, so a bad --format is reported before any other option.
  if (std::string bad = ResolveBatchFormat(o.format, r.load); !bad.empty()) return bad;
  if (!o.mode.empty()) {
    auto k = ParseIntTrimmed(o.mode);
    if (!k) return "--mode needs a mode number, not \"" + o.mode + "\"";
    r.mode = *k;
  }
  if (!o.closest.empty()) {
    if (!ParseRealTrimmed(o.closest))
      return "--closest needs a frequency, not \"" + o.closest + "\"";
    r.closest = o.closest;
  }
  if (!o.size.empty()) {
    const std::string& v = o.size;
    const auto x = v.find('x');
    // The split is at the first lowercase 'x' only, and the halves go through `ParseInt`, not the
    // trimmed parse: "800x600" gives 800 and 600, while "800X600" or "800" fails.
    auto w = x == std::string::npos ? std::nullopt : ParseInt(v.substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : ParseInt(v.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
      return "--size needs WIDTHxHEIGHT in pixels (1..16384), not \"" + v + "\"";
    r.width = *w;
    r.height = *h;
  }
  // `numbers` runs first, so the dereference below only happens once the text is known to parse.
  // Zero is refused by the second test, 100 is still accepted.
  if (!o.zoom.empty() &&
      (!numbers(o.zoom, 1, &r.zoom, kLargestZoom) || !(*ParseRealTrimmed(o.zoom) > 0)))
    return "--zoom needs a number above 0 and at most 100, not \"" + o.zoom + "\"";
  if (!o.displacement.empty() && !numbers(o.displacement, 1, &r.displacement, kLargestDisplacement))
    return "--displacement needs a number from -1000 to 1000, not \"" + o.displacement + "\"";
  if (!o.rot.empty() && !numbers(o.rot, 3, r.rot, kLargestTurn))
    return "--rot needs three angles X,Y,Z from -3600 to 3600 degrees, not \"" + o.rot + "\"";
  if (!o.shift.empty() && !numbers(o.shift, 2, r.shift)) return "--shift needs X,Y";
  // Alignment atoms are only checked to be integers here; whether they exist in the molecule is
  // not checked at this point.
  if (!o.align.empty()) {
    const auto parts = splitCommas(o.align);
    if (parts.size() != 3) return "--align needs three atom numbers A,B,C";
    for (int k = 0; k < 3; ++k) {
      if (!ParseIntTrimmed(parts[k])) return "--align needs three atom numbers A,B,C";
      r.align[k] = std::string(TrimBlanks(parts[k]));
    }
  }
  if (!o.delay.empty()) {
    auto d = ParseIntTrimmed(o.delay);
    if (!d) return "--delay needs an integer (1/100 s)";
    r.delay = *d;
  }
  if (!o.dpi.empty()) {
    const auto dpi = ParseRealTrimmed(o.dpi);
    if (!dpi || !(*dpi >= 30 && *dpi <= 2400))
      return "--dpi needs the PNG's resolution in dots per inch (30..2400), not \"" + o.dpi + "\"";
    r.dpi = *dpi;
  }
  if (!o.fps.empty()) {
    auto f = ParseIntTrimmed(o.fps);
    if (!f || *f < 1 || *f > kMaxVideoFps)
      return "--fps needs whole frames per second from 1 to " + std::to_string(kMaxVideoFps) +
             ", not \"" + o.fps + "\"";
    r.fps = *f;
  }
  if (!o.cycles.empty()) {
    auto c = ParseIntTrimmed(o.cycles);
    if (!c || *c < 1 || *c > kMaxVideoCycles)
      return "--cycles needs a whole number of periods from 1 to " +
             std::to_string(kMaxVideoCycles) + ", not \"" + o.cycles + "\"";
    r.cycles = *c;
  }
  // The flags are negative on the command line and positive in the request.
  r.numbers = !o.noNumbers;
  r.symbols = !o.noSymbols;
  r.dipoles = !o.noDipoles;
  if (!o.settings.empty()) r.settings = o.settings;
  // The file and the output are checked last, so a malformed option is reported before a missing
  // file.
  if (r.load.file.empty()) return "no input file";
  if (r.out.empty()) return "no output file (-o OUT)";
  // What only one kind of animation takes is refused for the other rather than ignored.
  if (!animate) return "";
  // With a movie extension, a given --delay is refused and odd sizes are refused: --size 801x600
  // fails, 800x600 passes. With a GIF, any given --fps or --cycles is refused.
  if (VideoFormatOf(r.out)) {
    if (!o.delay.empty()) return "--delay is for GIF; a movie takes --fps";
    if (r.width % 2 != 0 || r.height % 2 != 0)
      return "a movie needs an even width and height (4:2:0 colour), not --size " + o.size;
  } else if (!o.fps.empty() || !o.cycles.empty()) {
    return "--fps and --cycles are for movies (.mp4, .webm); a GIF takes --delay";
  }
  return "";
}

// What Plot does before RefreshPicture: the settings, the fields as the options give them, the
// pending alignment and turns, and the mode choice on the main form's radio buttons. Throws with
// a message for the user.
void prepare(const PictureRequest& r, BatchLoadResult& loaded, ViewerState& s) {
  // The settings are loaded before the band-character flag, so the flag can only switch that
  // display on, never off.
  LoadPlotSettings(r.settings.value_or(""), s.settings);
  if (r.bandCharacter) s.settings.BandCharacter = true;
  // The model and form are moved out of `loaded`, which must not be read afterwards.
  s.model = std::move(loaded.model);
  s.form = std::move(loaded.form);
  MoleculeModel& m = s.model;
  TForm2State& form = s.form;
  // This throw, like the mode check below, reaches the catch in `run` and ends as exit status 1.
  if (m.AtomCount < 1 || m.ModeCount < 1)
    throw std::runtime_error(r.load.file + " holds no normal mode to draw");
  // The trimmed option text goes into the form's fields as strings, in the same fields the plot
  // window reads.
  form.Edit6 = r.zoom;
  form.Edit7 = r.displacement;
  form.Edit8 = r.rot[0];
  form.Edit9 = r.rot[1];
  form.Edit10 = r.rot[2];
  form.Edit11 = r.shift[0];
  form.Edit12 = r.shift[1];
  form.CheckBox1 = r.dipoles;
  form.CheckBox2 = false;
  form.CheckBox3 = false;
  s.align = TForm6State{r.align[0], r.align[1], r.align[2]};
  // This comes after the alignment and the turn fields are filled, so it starts from the requested
  // values.
  ApplyPendingTurns(s);

  s.flags.ShowAtomNumbers = r.numbers ? 'y' : 'n';
  s.flags.ShowAtomSymbols = r.symbols ? 'y' : 'n';
  s.vt.StereoOn = r.stereo;

  // --mode wins when both are given. Example: --mode 3 --closest 1600 sets RadioButton2, puts 3 in
  // the spinner and leaves Edit1 as loaded.
  form.RadioButton2 = !r.closest || r.mode;
  form.RadioButton3 = !form.RadioButton2;
  if (r.mode) {
    // Mode numbers run from 1; --mode 0 or one past `ModeCount` is refused with the valid range.
    if (*r.mode < 1 || *r.mode > m.ModeCount)
      throw std::runtime_error("mode " + std::to_string(*r.mode) + " is not among the modes 1.." +
                               std::to_string(m.ModeCount));
    form.SpinEdit1 = *r.mode;
  } else if (r.closest) {
    form.Edit1 = *r.closest;
  } else {
    // What Plot shows first: the spinner as the load left it.
    const int spin = form.SpinEdit1;
    // A spinner value outside 1..ModeCount, such as 0 after a load, falls back to mode 1.
    form.SpinEdit1 = spin >= 1 && spin <= m.ModeCount ? spin : 1;
  }
}

// RefreshPicture as the plot window runs it, onto a bitmap of the requested size.
Image drawPicture(ViewerState& s, int width, int height) {
  // A fresh bitmap of exactly the requested size. The animation branches call this for the state
  // it leaves behind and discard the image.
  ImageSurface surface(width, height);
  RefreshPicture(surface, PictureTarget::Bitmap, s, {});
  return surface.ToImage();
}

// A GIF larger than the encoder takes is written fitted, as the viewer saves it; the user hears
// the size it got.
void tellFitted(const GifPictureSize& size, const std::string& out) {
  if (size.reduced)
    std::cerr << "nmv: " << out << ": saved at " << size.width << "x" << size.height
              << " (the GIF limit)\n";
}

int run(const PictureRequest& r, bool animate) {
  // The extension is judged before anything is loaded, so a wrong name fails fast with exit 2, as
  // for bad usage. For `animate`, only .gif or a video extension counts.
  const auto kind = PictureFileKindOf(r.out);
  const bool knownExt =
      animate ? kind == PictureFileKind::Gif || VideoFormatOf(r.out).has_value() : kind.has_value();
  if (!knownExt) {
    std::cerr << "nmv: cannot tell the picture format of " << r.out
              << (animate ? "; animations are written as .gif, .mp4 or .webm\n"
                          : "; use .png, .bmp, .jpg, .gif, .plt, .svg or .pdf\n");
    return 2;
  }
  BatchLoadResult loaded;
  // A failed load returns 1 with no further message from here.
  if (!LoadForBatch(r.load, loaded)) return 1;
  ViewerState s;
  try {
    // This runs inside the try, so a failure here also becomes exit status 1.
    EnsureGuiApplication();
    prepare(r, loaded, s);
    if (!animate) {
      PictureExport request;
      request.width = r.width;
      request.height = r.height;
      request.dpi = r.dpi;
      ChooseMode(s.model, s.form);  // for the title; drawing chooses the same mode
      request.title = "nmv: mode " + std::to_string(s.model.SelectedMode);
      // `*kind` is safe: for `render`, reaching this point means `kind` had a value.
      tellFitted(WritePictureFile(r.out, *kind, s, request), r.out);
    } else if (VideoFormatOf(r.out)) {
      drawPicture(s, r.width, r.height);  // the mode and the fit the frames start from
      VideoRequest req;
      req.path = r.out;
      req.width = r.width;
      req.height = r.height;
      req.fps = r.fps;
      req.cycles = r.cycles;
      // The displacement scale is read from the flags after the preliminary drawing; it is not
      // parsed from --displacement here.
      req.displacementScale = s.flags.DisplacementScale;
      // The line is for a person watching; a log or a pipe gets only the messages.
      ProgressLine line(std::cerr, ::isatty(STDERR_FILENO) == 1, "nmv: writing " + r.out);
      WriteVibrationVideo(req, s.model, s.vt, ReadFrameOptions(s.settings), line.progress());
    } else {
      // The size is fitted first, and both the preliminary drawing and the frames use the fitted
      // size, so the fit and the frames agree.
      const GifPictureSize size = FitGifPicture(r.width, r.height);
      drawPicture(s, size.width, size.height);
      AnimationRequest req;
      req.path = r.out;
      req.width = size.width;
      req.height = size.height;
      req.displacementScale = s.flags.DisplacementScale;
      req.delay = r.delay;
      WriteVibrationGif(req, s.model, s.vt, ReadFrameOptions(s.settings));
      tellFitted(size, r.out);
    }
  } catch (const std::exception& e) {
    std::cerr << "nmv: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

BatchCommand addCommand(CLI::App& nmv, bool animate) {
  // The shared pointer is captured by the returned closure, so the bound option storage lives as
  // long as the command.
  auto o = std::make_shared<PictureOptions>();
  CLI::App* cmd =
      animate ? nmv.add_subcommand("animate", "write one mode's vibration as a GIF or a movie")
              : nmv.add_subcommand("render", "draw one mode into a picture file");
  cmd->footer(animate ? "\nWrites the vibration of one mode, drawn as the viewer would: a .gif "
                        "is one\nperiod in 16 looping frames; an .mp4 (H.264) or .webm (VP9) "
                        "movie shows\n--cycles periods of 0.64 s each, as on screen, at --fps "
                        "frames per second,\nwith an even --size. Exit status 1 for an error, 2 "
                        "for bad usage.\n"
                      : "\nDraws one mode as the viewer would (same load, same plot options from "
                        "the saved\nvimo.scr, so \"Enable user defined plotting\" there chooses "
                        "the picture). Exit\nstatus 1 for an error, 2 for bad usage.\n");
  addPictureOptions(*cmd, *o, animate);
  // Checking happens only when the command is run after parsing; a usage message goes through
  // `UsageError`, and otherwise the status comes from `run`.
  return {cmd, [o, cmd, animate]() -> int {
            if (const std::string bad = check(*o, animate); !bad.empty())
              return UsageError(*cmd, bad);
            return run(o->r, animate);
          }};
}

}  // namespace

BatchCommand AddRenderCommand(CLI::App& nmv) {
  return addCommand(nmv, false);
}
BatchCommand AddAnimateCommand(CLI::App& nmv) {
  return addCommand(nmv, true);
}

}  // namespace nmv
