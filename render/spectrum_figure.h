// A spectrum as a figure: curves, sticks, axes with ticks and units, a legend and notes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace nmv {

// The figure's colours, from the palette of Okabe and Ito (Color Universal Design, 2002/2008),
// which readers with any common colour-vision deficiency can tell apart and which stays apart
// in greyscale print: the computed curve black, the measurement blue, the sticks vermillion and
// the selected stick bluish green. 0x00BBGGRR like every colour of the pictures.
inline constexpr int32_t kOkabeItoBlack = 0x000000;          // RGB 0, 0, 0
inline constexpr int32_t kOkabeItoOrange = 0x009FE6;         // RGB 230, 159, 0
inline constexpr int32_t kOkabeItoSkyBlue = 0xE9B456;        // RGB 86, 180, 233
inline constexpr int32_t kOkabeItoBluishGreen = 0x739E00;    // RGB 0, 158, 115
inline constexpr int32_t kOkabeItoYellow = 0x42E4F0;         // RGB 240, 228, 66
inline constexpr int32_t kOkabeItoBlue = 0xB27200;           // RGB 0, 114, 178
inline constexpr int32_t kOkabeItoVermillion = 0x005ED5;     // RGB 213, 94, 0
inline constexpr int32_t kOkabeItoReddishPurple = 0xA779CC;  // RGB 204, 121, 167

struct FigurePalette {
  int32_t curve = kOkabeItoBlack;
  int32_t measurement = kOkabeItoBlue;
  int32_t sticks = kOkabeItoVermillion;
  int32_t selectedStick = kOkabeItoBluishGreen;
};
inline constexpr FigurePalette kFigurePalette{};

struct FigureCurve {
  std::vector<double> x, y;               // NaN in y leaves a gap
  int32_t colour = kFigurePalette.curve;  // 0x00BBGGRR
  int width = 1;
  std::string label;  // legend text, "" for none
};

struct FigureSticks {
  std::vector<double> x, y;
  int32_t colour = kFigurePalette.sticks;
  std::string label;
  int selected = -1;  // index drawn highlighted, -1 for none
  int32_t selectedColour = kFigurePalette.selectedStick;
};

// Texts in UTF-8. The axis labels, the notes and the tick labels are set with FigureText, so
// they may be given in the program's ASCII notation ("L mol^-1 cm^-1", "cm-1"); the title and
// the legend (file names, descriptions) are drawn as given.
struct SpectrumFigure {
  std::string title;
  std::string xLabel = "wavenumber / cm\u207B\u00B9";
  std::string yLabel;
  double xFrom = 0, xTo = 4000;
  bool reversed = false;  // the higher frequencies on the left, as IR spectra are often drawn
  std::vector<FigureCurve> curves;
  FigureSticks sticks;
  std::vector<std::string> notes;  // lines printed in the top right corner
};

// Where the figure's plot area lies and how it maps data to pixels, for hit tests.
struct FigureFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
  double xFrom = 0, xTo = 1, yFrom = 0, yTo = 1;
  bool reversed = false;
  int PixelX(double x) const;
  int PixelY(double y) const;
  double DataX(int px) const;
};

// The ticks of an axis from `from` to `to`: the multiples of a step of 1, 2 or 5 times a power of
// ten that lie in the range, the step chosen for about `count` intervals. Empty for an empty or
// reversed range.
std::vector<double> FigureTicks(double from, double to, int count);

// A figure's page: white all over and the figures' font set; returns the font's text height.
int StartFigurePage(DrawingSurface& surface);
// The width `text` takes in the figures' font of text height `textHeight`: an estimate that every
// surface (SVG, PDF, PNG, recordings in tests) agrees on.
int FigureTextWidth(const std::string& text, int textHeight);

// Draws the figure over the whole surface (white background) and returns its frame. The y range
// covers every curve and stick (and zero) with a margin; the ticks come from FigureTicks (about 8
// on the wavenumber axis, 6 on the other), their labels with real minus signs.
FigureFrame DrawSpectrumFigure(DrawingSurface& surface, const SpectrumFigure& figure);

}  // namespace nmv
