// Print typography for figure texts: units with superscripts, Greek letters, the real minus sign.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/drawing_surface.h"

namespace nmv {

// A label written in plain ASCII as the program keeps it (CSV headers, messages) set as it
// belongs in a figure, in UTF-8: "cm^-1" and "cm-1" become "cm⁻¹", "esu^2" "esu²", "1e-40"
// "10⁻⁴⁰" and "2.5e+05" "2.5×10⁵", "delta epsilon" "Δε", "epsilon" "ε", and a minus sign that
// starts a number "−" (U+2212, as wide as a plus, where the hyphen is a dash). Text that is
// already typographic comes back unchanged.
std::string FigureText(std::string_view ascii);

// Only the last rule of FigureText: a '-' that starts a number (at the start, or after a blank,
// '(', '/' or '=') becomes U+2212. For texts whose other characters are fixed (the mode
// picture's "D^2" and "1E-8 D^2" stay as they are).
std::string FigureMinusSigns(std::string_view text);

// The number of characters of a UTF-8 text (bytes that do not continue a character).
int CharacterCount(std::string_view utf8);

// A surface that draws on another and sets every text with FigureMinusSigns: the mode picture
// written as a figure (SVG, PDF, PNG) gets real minus signs while the screen keeps its own texts.
class FigureTextSurface : public DrawingSurface {
 public:
  explicit FigureTextSurface(DrawingSurface& target) : t_(target) {}

  void MoveTo(int x, int y) override { t_.MoveTo(x, y); }
  void LineTo(int x, int y) override { t_.LineTo(x, y); }
  void SetPixel(int x, int y, int32_t colour) override { t_.SetPixel(x, y, colour); }
  void Polyline(const std::vector<Point>& points) override { t_.Polyline(points); }
  void Ellipse(int x1, int y1, int x2, int y2) override { t_.Ellipse(x1, y1, x2, y2); }
  void Polygon(const std::vector<Point>& points) override { t_.Polygon(points); }
  void Rectangle(int x1, int y1, int x2, int y2) override { t_.Rectangle(x1, y1, x2, y2); }
  void TextOut(int x, int y, const std::string& text) override {
    t_.TextOut(x, y, FigureMinusSigns(text));
  }
  void SetPenColour(int32_t colour) override { t_.SetPenColour(colour); }
  int32_t PenColour() const override { return t_.PenColour(); }
  void SetPenWidth(int width) override { t_.SetPenWidth(width); }
  void SetBrushColour(int32_t colour) override { t_.SetBrushColour(colour); }
  void SetBrushStyle(BrushStyle style) override { t_.SetBrushStyle(style); }
  void SetFont(const FontSpec& font) override { t_.SetFont(font); }
  void SetFontColour(int32_t colour) override { t_.SetFontColour(colour); }
  void SetFontSize(int points) override { t_.SetFontSize(points); }
  int TextHeight() const override { return t_.TextHeight(); }
  int TextWidth(const std::string& text) const override {
    return t_.TextWidth(FigureMinusSigns(text));
  }
  int Width() const override { return t_.Width(); }
  int Height() const override { return t_.Height(); }
  void CopyRect(const Rect& dest, const DrawingSurface& source, const Rect& sourceRect) override {
    t_.CopyRect(dest, source, sourceRect);
  }

 private:
  DrawingSurface& t_;
};

}  // namespace nmv
