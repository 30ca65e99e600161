// The plot options dialog (Toform): the controls of PlotSettings, stored in vimo.scr by Close.
#pragma once

#include <QFont>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/plot_settings.h"
#include "ui/colour_picker.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nmv {

// Runs a font dialog; nullopt when the user cancels. Tests put a scripted one in its place.
using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;

// The label font of the settings as a QFont, and back.
QFont LabelQFont(const PlotSettings& settings);
void SetLabelFont(PlotSettings& settings, const QFont& font);

// "oform": not modal, lives as long as the program. Every control writes its field of the
// settings at once, so the next picture uses it; only Close stores them in vimo.scr.
class Toform : public QWidget {
 public:
  // Reads vimo.scr from `configDir` (FormCreate); a missing file leaves the defaults. An empty
  // `configDir` reads and writes no file.
  Toform(PlotSettings& settings, Tcform& picker, std::string configDir, QWidget* parent = nullptr);

  // Shows every field of the settings in the controls (after the settings changed elsewhere).
  void SyncFromSettings();

  // "Close": writes vimo.scr, then closes. A write failure is shown and the dialog stays open.
  void Button1Click();
  // "Font": the font dialog on the label font.
  void Button2Click();
  // A colour label or panel: sets the picker's target and shows the picker.
  void ChooseColour(int colourTarget);

  FontChooser ChooseFont;

  ColourPanel* Panel(int n) const { return panels_[n]; }  // Panel1..Panel8

 private:
  QLineEdit* addEdit(const char* name, std::string PlotSettings::*field);
  QCheckBox* addCheck(const char* name, const char* caption, bool PlotSettings::*field);
  ColourPanel* addPanel(int n, int colourTarget);
  QLabel* addColourLabel(const char* caption, int colourTarget);

  PlotSettings& settings_;
  Tcform& picker_;
  std::string configDir_;
  bool syncing_ = false;
  std::array<ColourPanel*, 9> panels_{};
  std::vector<std::function<void()>> syncers_;
  QButtonGroup* arrowStyle_ = nullptr;
  QButtonGroup* electricStyle_ = nullptr;
  QButtonGroup* magneticStyle_ = nullptr;
};

}  // namespace nmv
