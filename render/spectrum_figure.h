// A spectrum as a figure: curves, sticks, axes with ticks and units, a legend and notes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace nmv {

struct FigureCurve {
  std::vector<double> x, y;  // NaN in y leaves a gap
  int32_t colour = 0;        // 0x00BBGGRR
  int width = 1;
  std::string label;  // legend text, "" for none
};

struct FigureSticks {
  std::vector<double> x, y;
  int32_t colour = 0x0000FF;
  std::string label;
  int selected = -1;                  // index drawn highlighted, -1 for none
  int32_t selectedColour = 0x00A5FF;  // orange
};

struct SpectrumFigure {
  std::string title;
  std::string xLabel = "wavenumber / cm^-1";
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

// Draws the figure over the whole surface (white background) and returns its frame. The y range
// covers every curve and stick (and zero) with a margin; the ticks fall on 1, 2 or 5 times a
// power of ten.
FigureFrame DrawSpectrumFigure(DrawingSurface& surface, const SpectrumFigure& figure);

}  // namespace nmv
