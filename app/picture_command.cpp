// The batch picture commands: the viewer's load, Plot and refresh steps without a window.
#include "app/picture_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/batch_load.h"
#include "load/settings_files.h"
#include "model/alignment_form.h"
#include "model/number_text.h"
#include "model/plot_settings.h"
#include "output/animated_gif.h"
#include "output/bmp_file.h"
#include "output/gif_writer.h"
#include "output/jpeg_file.h"
#include "output/plot_file.h"
#include "output/png_file.h"
#include "render/image.h"
#include "render/mode_picture.h"
#include "render/model_turns.h"
#include "render/picture_fit.h"
#include "render/qpainter_surface.h"
#include "render/vibration_frames.h"
#include "render/view_transform.h"

namespace nmv {

namespace {

const char* kRenderUsage =
    "usage: nmv render FILE [options] -o OUT.{png,bmp,jpg,gif,plt}\n"
    "       nmv animate FILE [options] [--delay N] -o OUT.gif\n"
    "options:\n"
    "  --format NAME        input format (default: recognised from the content)\n"
    "  --wave-vector K      CASTEP: the wave vector to read (default 1)\n"
    "  --mode K | --closest FREQ   the mode by number, or the one closest to FREQ cm-1\n"
    "  --size WxH           picture size (default 800x600)\n"
    "  --zoom Z             geometry zoom (default 1)\n"
    "  --displacement S     displacement scale (default 1.0)\n"
    "  --rot X,Y,Z          turns about the x, y and z axes in degrees\n"
    "  --shift X,Y          shift in Angstrom\n"
    "  --align A,B,C        atoms at the origin, on the y axis, on the x axis\n"
    "  --stereo             stereo pair\n"
    "  --no-numbers --no-symbols --no-dipoles\n"
    "  --settings VIMO_SCR  plot options file (default: the viewer's saved vimo.scr)\n"
    "  --delay N            frame delay in 1/100 s (default 20)\n";

struct PictureRequest {
  BatchLoadRequest load;
  std::string out;
  std::optional<int> mode;
  std::optional<std::string> closest;
  int width = 800, height = 600;
  std::string zoom = "1", displacement = "1.0";
  std::string rot[3] = {"0", "0", "0"};
  std::string shift[2] = {"0", "0"};
  std::string align[3] = {"0", "0", "0"};
  bool stereo = false, numbers = true, symbols = true, dipoles = true;
  std::optional<std::string> settings;
  int delay = 20;
};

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

// Parses the arguments; a message and false for bad usage.
bool parse(const std::vector<std::string>& args, bool animate, PictureRequest& r) {
  auto bad = [](const std::string& why) {
    std::cerr << "nmv: " << why << "\n" << kRenderUsage;
    return false;
  };
  auto numbers = [&](const std::string& opt, const std::string& v, std::size_t n,
                     std::string* dst) {
    const auto parts = splitCommas(v);
    if (parts.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!ParseRealTrimmed(parts[i])) return false;
      dst[i] = std::string(TrimBlanks(parts[i]));
    }
    (void)opt;
    return true;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const int used = ParseBatchLoadOption(args, i, r.load);
    if (used < 0) return bad("bad " + a);
    if (used > 0) {
      i += used - 1;
      continue;
    }
    const bool flag =
        a == "--stereo" || a == "--no-numbers" || a == "--no-symbols" || a == "--no-dipoles";
    if (flag) {
      if (a == "--stereo") r.stereo = true;
      if (a == "--no-numbers") r.numbers = false;
      if (a == "--no-symbols") r.symbols = false;
      if (a == "--no-dipoles") r.dipoles = false;
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      if (i + 1 >= args.size()) return bad(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "-o") {
        r.out = v;
      } else if (a == "--mode") {
        auto k = ParseIntTrimmed(v);
        if (!k) return bad("--mode needs a mode number, not \"" + v + "\"");
        r.mode = *k;
      } else if (a == "--closest") {
        if (!ParseRealTrimmed(v)) return bad("--closest needs a frequency, not \"" + v + "\"");
        r.closest = v;
      } else if (a == "--size") {
        const auto x = v.find('x');
        auto w = x == std::string::npos ? std::nullopt : ParseInt(v.substr(0, x));
        auto h = x == std::string::npos ? std::nullopt : ParseInt(v.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
          return bad("--size needs WIDTHxHEIGHT in pixels (1..16384), not \"" + v + "\"");
        r.width = *w;
        r.height = *h;
      } else if (a == "--zoom") {
        if (!numbers(a, v, 1, &r.zoom)) return bad("--zoom needs a number");
      } else if (a == "--displacement") {
        if (!numbers(a, v, 1, &r.displacement)) return bad("--displacement needs a number");
      } else if (a == "--rot") {
        if (!numbers(a, v, 3, r.rot)) return bad("--rot needs three angles X,Y,Z");
      } else if (a == "--shift") {
        if (!numbers(a, v, 2, r.shift)) return bad("--shift needs X,Y");
      } else if (a == "--align") {
        const auto parts = splitCommas(v);
        if (parts.size() != 3) return bad("--align needs three atom numbers A,B,C");
        for (int k = 0; k < 3; ++k) {
          if (!ParseIntTrimmed(parts[k])) return bad("--align needs three atom numbers A,B,C");
          r.align[k] = std::string(TrimBlanks(parts[k]));
        }
      } else if (a == "--settings") {
        r.settings = v;
      } else if (a == "--delay" && animate) {
        auto d = ParseIntTrimmed(v);
        if (!d) return bad("--delay needs an integer (1/100 s)");
        r.delay = *d;
      } else {
        return bad("unknown option " + a);
      }
      continue;
    }
    if (!r.load.file.empty()) return bad("one input file only");
    r.load.file = a;
  }
  if (r.load.file.empty()) return bad("no input file");
  if (r.out.empty()) return bad("no output file (-o OUT)");
  return true;
}

std::string extensionOf(const std::string& path) {
  std::string e = std::filesystem::path(path).extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return e;
}

// What Plot and RefreshPicture do before drawing: the settings, the pending alignment and turns,
// the mode choice and the shift. Throws with a message for the user.
struct Scene {
  BatchLoadResult loaded;
  PlotSettings settings;
  ViewTransform vt;
  PictureFlags flags;
};

void prepare(const PictureRequest& r, Scene& s) {
  if (r.settings) {
    if (!std::filesystem::is_regular_file(*r.settings))
      throw std::runtime_error("Cannot read the settings file " + *r.settings);
    ReadScrFileAt(*r.settings, s.settings);
  } else {
    ReadScrFile(DefaultConfigDir(), s.settings);
  }
  MoleculeModel& m = s.loaded.model;
  TForm2State& form = s.loaded.form;
  form.Edit6 = r.zoom;
  form.Edit7 = r.displacement;
  form.Edit8 = r.rot[0];
  form.Edit9 = r.rot[1];
  form.Edit10 = r.rot[2];
  form.Edit11 = r.shift[0];
  form.Edit12 = r.shift[1];
  form.CheckBox1 = r.dipoles;

  TForm6State align{r.align[0], r.align[1], r.align[2]};
  ApplyAtomAlignment(m, align);
  ApplyAxisRotations(m, form);

  s.flags.DisplacementScale = ParseLenient(form.Edit7);
  s.flags.ShowAtomNumbers = r.numbers ? 'y' : 'n';
  s.flags.ShowAtomSymbols = r.symbols ? 'y' : 'n';
  s.vt.StereoOn = r.stereo;

  if (r.mode) {
    if (*r.mode < 1 || *r.mode > m.ModeCount)
      throw std::runtime_error("mode " + std::to_string(*r.mode) + " is not among the modes 1.." +
                               std::to_string(m.ModeCount));
    m.SelectedMode = *r.mode;
  } else if (r.closest) {
    // Closest in frequency; equal distances keep the lower mode number.
    const float t = static_cast<float>(*ParseRealTrimmed(*r.closest));
    float best = std::fabs(t - m.Freq[1]);
    m.SelectedMode = 1;
    for (int k = 1; k <= m.ModeCount; ++k)
      if (std::fabs(t - m.Freq[k]) < best) {
        best = std::fabs(t - m.Freq[k]);
        m.SelectedMode = k;
      }
  } else {
    // What Plot shows first: the spinner as the load left it.
    const int spin = form.SpinEdit1;
    m.SelectedMode = spin >= 1 && spin <= m.ModeCount ? spin : 1;
  }
  m.PlotShift[1] = static_cast<float>(ParseLenient(form.Edit11));
  m.PlotShift[2] = static_cast<float>(ParseLenient(form.Edit12));
}

Image drawPicture(Scene& s, int width, int height) {
  ImageSurface surface(width, height);
  DrawModePicture(surface, PictureTarget::Bitmap, s.loaded.model, s.vt, s.loaded.form, s.settings,
                  s.flags);
  return surface.ToImage();
}

int run(const std::vector<std::string>& args, bool animate) {
  PictureRequest r;
  if (!parse(args, animate, r)) return 2;
  const std::string ext = extensionOf(r.out);
  const bool knownExt = animate ? ext == ".gif"
                                : (ext == ".png" || ext == ".bmp" || ext == ".jpg" ||
                                   ext == ".jpeg" || ext == ".gif" || ext == ".plt");
  if (!knownExt) {
    std::cerr << "nmv: cannot tell the picture format of " << r.out
              << (animate ? "; animations are written as .gif\n"
                          : "; use .png, .bmp, .jpg, .gif or .plt\n");
    return 2;
  }
  Scene s;
  if (!LoadForBatch(r.load, s.loaded)) return 1;
  try {
    EnsureGuiApplication();
    prepare(r, s);
    const Image picture = drawPicture(s, r.width, r.height);
    if (animate) {
      AnimationRequest req;
      req.path = r.out;
      req.width = r.width;
      req.height = r.height;
      req.displacementScale = s.flags.DisplacementScale;
      req.delay = r.delay;
      PrepareVibration(s.vt, r.width, r.height);
      ImageSurface surface(r.width, r.height);
      WriteAnimatedGif(req, [&](const AnimationFrame& frame, Image& image) {
        DrawVibrationFrame(surface, s.loaded.model, s.vt, s.settings, frame.phase);
        surface.CopyTo(image);
      });
    } else if (ext == ".png") {
      SavePng(r.out, picture);
    } else if (ext == ".bmp") {
      SaveBmp(r.out, picture);
    } else if (ext == ".jpg" || ext == ".jpeg") {
      SaveJpeg(r.out, picture);
    } else if (ext == ".gif") {
      SaveGif(r.out, picture, 20);
    } else {
      PlotToFile(r.out, s.loaded.model, s.vt, s.loaded.form, s.flags);
    }
  } catch (const std::exception& e) {
    std::cerr << "nmv: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args) {
  return run(args, false);
}
int RunAnimateCommand(const std::vector<std::string>& args) {
  return run(args, true);
}

}  // namespace nmv
