// The colour picker (Tcform): 14 named colours, one of which sets a colour of the plot options.
#pragma once

#include <QFrame>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "model/plot_settings.h"

namespace nmv {

struct NamedColour {
  const char* name;
  int32_t value;  // 0x00BBGGRR
};

// The picker's panels, top row then bottom row, left to right.
inline constexpr std::array<NamedColour, 14> kPickerColours = {{
    {"White", 0xFFFFFF},
    {"Fuchsia", 0xFF00FF},
    {"Red", 0x0000FF},
    {"Yellow", 0x00FFFF},
    {"Lime", 0x00FF00},
    {"Blue", 0xFF0000},
    {"Aqua", 0xFFFF00},
    {"Black", 0x000000},
    {"Purple", 0x800080},
    {"Olive", 0x008080},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Navy", 0x800000},
    {"Silver", 0xC0C0C0},
}};

// The options field that ColourTarget 1..8 names; nullptr for any other target.
int32_t* ColourTargetField(PlotSettings& settings, int colourTarget);

// A 0x00BBGGRR (or system) colour as Qt shows it.
QColor ToQColor(int32_t colour);

// A plain coloured panel that reports clicks and the mouse passing over it.
class ColourPanel : public QFrame {
 public:
  explicit ColourPanel(QWidget* parent = nullptr);
  void SetColour(int32_t colour);
  int32_t Colour() const { return colour_; }
  std::function<void()> Clicked;
  std::function<void()> Hovered;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int32_t colour_ = kColourButtonFace;
};

// "Select Color": not modal, lives as long as the program. A click on a panel sets the colour
// that ColourTarget names and closes the picker.
class Tcform : public QWidget {
 public:
  explicit Tcform(PlotSettings& settings, QWidget* parent = nullptr);

  // Which colour of the options dialog a click sets (1..8); 0 at start.
  int ColourTarget = 0;
  // Told the target after a click changed its colour, so its panel can follow.
  std::function<void(int colourTarget)> ColourChosen;

  // Sets the target and shows the picker in front.
  void ShowFor(int colourTarget);
  // The panel handlers, by index into kPickerColours.
  void PanelClick(int index);
  void PanelMouseMove(int index);
  ColourPanel* Panel(int index) const { return panels_[index]; }

 private:
  PlotSettings& settings_;
  std::array<ColourPanel*, 14> panels_{};
};

}  // namespace nmv
