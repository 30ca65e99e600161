// Speed of the GIF encoder on line-art pictures, one frame and a 16-frame animation; the main()
// of nmv_bench, which can also write the benchmark pictures for gif_vs_imagemagick.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "output/animated_gif.h"
#include "output/bmp_file.h"
#include "output/gif_encoder.h"
#include "output/gif_writer.h"

namespace nmv {
namespace {

uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}

class Random {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t state_ = 12345;
};

void Line(Image& image, int x0, int y0, int x1, int y1, uint32_t colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (x0 >= 0 && y0 >= 0 && x0 < image.width && y0 < image.height) image.at(x0, y0) = colour;
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * error;
    if (e2 >= dy) error += dy, x0 += sx;
    if (e2 <= dx) error += dx, y0 += sy;
  }
}

// A line blended onto black by coverage (Wu's algorithm), as an antialiased drawing makes it:
// every colour comes in many intensities.
void SoftLine(Image& image, double x0, double y0, double x1, double y1, uint32_t colour) {
  auto plot = [&](int x, int y, double coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint32_t blended = 0;
    for (int shift : {0, 8, 16}) {
      const int c = static_cast<int>(((colour >> shift) & 0xFF) * coverage + 0.5);
      const int old = static_cast<int>((image.at(x, y) >> shift) & 0xFF);
      blended |= static_cast<uint32_t>(std::max(c, old)) << shift;
    }
    image.at(x, y) = blended;
  };
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  if (steep) std::swap(x0, y0), std::swap(x1, y1);
  if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
  const double gradient = x1 == x0 ? 1 : (y1 - y0) / (x1 - x0);
  for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
    const double y = y0 + gradient * (x - x0);
    const int yi = static_cast<int>(std::floor(y));
    const double f = y - yi;
    if (steep) {
      plot(yi, x, 1 - f);
      plot(yi + 1, x, f);
    } else {
      plot(x, yi, 1 - f);
      plot(x, yi + 1, f);
    }
  }
}

// A mode picture as the program draws it: a molecule of `atoms` atoms on black, white bonds,
// green and red displacement arrows, atom labels; at `phase` the atoms are moved along the
// mode (a vibration frame). Labels and arrows only with `labels`; with `soft` the lines are
// antialiased, which gives more than 256 colours.
struct Molecule {
  std::vector<double> x, y, z, dx, dy;
  std::vector<std::pair<int, int>> bonds;
};

Molecule MakeMolecule(int atoms) {
  Random random;
  Molecule m;
  for (int i = 0; i < atoms; ++i) {
    // A chain folded in space, so bonds are short and cross at random.
    const double t = i * 0.55;
    m.x.push_back(std::cos(t) * (1 + 0.3 * i / atoms) + 0.3 * random.Next());
    m.y.push_back(std::sin(1.7 * t) * 0.8 + 0.3 * random.Next());
    m.z.push_back(std::sin(t) * 0.5);
    m.dx.push_back(random.Next() - 0.5);
    m.dy.push_back(random.Next() - 0.5);
    if (i > 0) m.bonds.push_back({i - 1, i});
    if (i > 3 && random.Next() < 0.3) m.bonds.push_back({i - 3, i});
  }
  return m;
}

Image DrawPicture(const Molecule& m, int width, int height, double phase, bool labels,
                  bool soft = false) {
  Image image(width, height, 0);
  const double scale = 0.42 * std::min(width, height);
  auto sx = [&](int i) {
    return static_cast<int>(width / 2 + scale * (m.x[i] + phase * 0.1 * m.dx[i]));
  };
  auto sy = [&](int i) {
    return static_cast<int>(height / 2 + scale * (m.y[i] + phase * 0.1 * m.dy[i]));
  };
  auto line = [&](double x0, double y0, double x1, double y1, uint32_t colour) {
    if (soft) {
      SoftLine(image, x0, y0, x1, y1, colour);
    } else {
      Line(image, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
           static_cast<int>(y1), colour);
    }
  };
  for (const auto& [a, b] : m.bonds) line(sx(a), sy(a), sx(b), sy(b), Rgb(255, 255, 255));
  if (!labels) return image;
  for (std::size_t i = 0; i < m.x.size(); ++i) {
    const int x = sx(static_cast<int>(i)), y = sy(static_cast<int>(i));
    const int ex = static_cast<int>(scale * 0.15 * m.dx[i]),
              ey = static_cast<int>(scale * 0.15 * m.dy[i]);
    line(x, y, x + ex, y + ey, Rgb(0, 128, 0));
    line(x, y, x - ex, y - ey, Rgb(255, 0, 0));
    // A label of a few characters: a 5 x 8 dot pattern per character.
    for (int c = 0; c < 3; ++c) {
      for (int py = 0; py < 8; ++py) {
        for (int px = 0; px < 5; ++px) {
          if (((px * 7 + py * 3 + c * 5 + static_cast<int>(i)) % 4) == 0) {
            const int gx = x + 4 + c * 6 + px, gy = y - 10 + py;
            if (gx >= 0 && gy >= 0 && gx < width && gy < height)
              image.at(gx, gy) = Rgb(255, 255, 255);
          }
        }
      }
    }
  }
  return image;
}

const Image& Picture1024(bool soft = false) {
  static const Image picture = DrawPicture(MakeMolecule(100), 1024, 768, 0, true);
  static const Image softPicture = DrawPicture(MakeMolecule(100), 1024, 768, 0, true, true);
  return soft ? softPicture : picture;
}

const std::vector<Image>& Frames800() {
  static const std::vector<Image> frames = [] {
    const Molecule m = MakeMolecule(100);
    std::vector<Image> f;
    for (int i = 0; i < kAnimationFrameCount; ++i) {
      f.push_back(DrawPicture(m, 800, 600, AnimationFramePhase(i, 1), false));
    }
    return f;
  }();
  return frames;
}

std::string TempGif() {
  return "/tmp/nmv_bench_" + std::to_string(::getpid()) + ".gif";
}

// Colour reduction and LZW coding of one 1024 x 768 mode picture, in memory; argument 1: drawn
// antialiased (more than 256 colours).
void BM_EncodeGifFrame1024x768(benchmark::State& state) {
  const Image& picture = Picture1024(state.range(0) != 0);
  std::vector<uint8_t> indices, data;
  for (auto _ : state) {
    data.clear();
    ReduceGifColours(picture, indices);
    AppendGifImageData(indices, data);
    benchmark::DoNotOptimize(data.data());
  }
  state.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_EncodeGifFrame1024x768)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Save GIF" of the same picture: the whole file, written and flushed to disk.
void BM_SaveGif1024x768(benchmark::State& state) {
  const std::string path = TempGif();
  for (auto _ : state) SaveGif(path, Picture1024(state.range(0) != 0), 20);
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveGif1024x768)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 16-frame 800 x 600 animation; the drawing is a copy of frames drawn beforehand.
void BM_AnimatedGif16x800x600(benchmark::State& state) {
  const std::vector<Image>& frames = Frames800();
  const std::string path = TempGif();
  for (auto _ : state) {
    WriteAnimatedGif({path, 800, 600, 1, 20}, [&](const AnimationFrame& frame, Image& image) {
      image = frames[frame.index];
    });
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_AnimatedGif16x800x600)->Unit(benchmark::kMillisecond);

// The worst case: every pixel its own colour, so every pixel searches the full table.
void BM_EncodeGifNoise1024x768(benchmark::State& state) {
  Image noise(1024, 768);
  uint64_t s = 1;
  for (uint32_t& p : noise.pixels) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    p = static_cast<uint32_t>(s >> 40);
  }
  std::vector<uint8_t> indices, data;
  for (auto _ : state) {
    data.clear();
    ReduceGifColours(noise, indices);
    AppendGifImageData(indices, data);
    benchmark::DoNotOptimize(data.data());
  }
}
BENCHMARK(BM_EncodeGifNoise1024x768)->Unit(benchmark::kMillisecond);

// Reads back a BMP this program wrote (24-bit, bottom-up, rows padded to 4 bytes).
Image ReadOwnBmp(const std::string& path) {
  std::vector<uint8_t> b;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    if (std::fseek(f, 0, SEEK_END) == 0) {
      b.resize(static_cast<std::size_t>(std::max(0L, std::ftell(f))));
      std::rewind(f);
      b.resize(std::fread(b.data(), 1, b.size(), f));
    }
    std::fclose(f);
  }
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return Image();
  auto le32 = [&](std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24);
  };
  Image image(le32(18), le32(22));
  const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
  if (b.size() < 54 + stride * image.height) return Image();
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = b.data() + 54 + stride * (image.height - 1 - y);
    for (int x = 0; x < image.width; ++x)
      image.at(x, y) = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
  return image;
}

}  // namespace
}  // namespace nmv

// nmv_bench [benchmark options]          run the benchmarks
// nmv_bench --write-samples DIR          write DIR/frame.bmp (the 1024 x 768 picture),
//                                        DIR/frame_aa.bmp (the same antialiased) and
//                                        DIR/frame00.bmp .. frame15.bmp (the animation)
// nmv_bench --save-gif IN.bmp OUT.gif    "Save GIF" of a picture, as a whole process
// nmv_bench --save-animation DIR OUT.gif the 16 frames DIR/frame00.bmp .. frame15.bmp as the
//                                        animated GIF, as a whole process
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0) {
    const std::string dir = argv[2];
    nmv::SaveBmp(dir + "/frame.bmp", nmv::Picture1024());
    nmv::SaveBmp(dir + "/frame_aa.bmp", nmv::Picture1024(true));
    for (int i = 0; i < nmv::kAnimationFrameCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame%02d.bmp", i);
      nmv::SaveBmp(dir + name, nmv::Frames800()[i]);
    }
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--save-gif") == 0) {
    const nmv::Image picture = nmv::ReadOwnBmp(argv[2]);
    if (picture.width == 0) {
      std::fprintf(stderr, "%s: not a BMP file written by nmv\n", argv[2]);
      return 1;
    }
    try {
      nmv::SaveGif(argv[3], picture, 20);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--save-animation") == 0) {
    std::vector<nmv::Image> frames;
    for (int i = 0; i < nmv::kAnimationFrameCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame%02d.bmp", i);
      frames.push_back(nmv::ReadOwnBmp(argv[2] + std::string(name)));
      if (frames.back().width == 0) {
        std::fprintf(stderr, "%s%s: not a BMP file written by nmv\n", argv[2], name);
        return 1;
      }
    }
    try {
      nmv::WriteAnimatedGif({argv[3], frames[0].width, frames[0].height, 1, 20},
                            [&](const nmv::AnimationFrame& frame, nmv::Image& image) {
                              image = frames[frame.index];
                            });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
