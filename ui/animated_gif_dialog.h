// The animation dialog (Tanimationform): one vibration period as a looping 16-frame GIF, or
// several periods as an MP4 or WebM movie.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "appcore/viewer_requests.h"
#include "model/molecule_model.h"
#include "model/plot_settings.h"
#include "render/mode_picture.h"
#include "render/view_transform.h"

class QLineEdit;
class QProgressBar;

namespace nmv {

// The dialog's fields as typed. The delay is also the delay of "Save GIF". An output file
// ending in .mp4 or .webm is written as a movie with the frame rate and cycles; any other name
// as an animated GIF with the delay.
struct TanimationformState {
  std::string Edit1;         // "Output file", used exactly as typed
  std::string Edit2 = "20";  // "Delay (1/100 s)", GIF
  std::string Edit3 = "25";  // "Frames per second", movie
  std::string Edit4 = "4";   // "Cycles", movie
};

// The Browse dialog's file types, the one of `path` first (GIF when it names none).
QString AnimationFileFilter(const std::string& path);

// "temp.gif" in the system's temporary folder.
std::string DefaultAnimationPath();

// The plot window's caption while the animation is written: "Mode 7 (1234.6 cm-1)".
std::string AnimationCaption(const MoleculeModel& model, int mode);

// Runs a save dialog with a Qt filter, starting at `path`; nothing for Cancel. Tests script it.
using SaveFileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& filter,
                                                             const QString& path)>;

// The plot window as the animation uses it: its picture size (width, height in pixels), its
// caption, and the frames shown while the file is written (a null image ends them and shows the
// picture again).
class AnimationView {
 public:
  virtual ~AnimationView() = default;
  virtual std::pair<int, int> PlotPictureSize() = 0;
  virtual void SetPlotCaption(const std::string& caption) = 0;
  virtual void ShowPlotFrame(const QImage& frame) = 0;
  // Draws the picture as RefreshPicture does, off-screen at width x height pixels, so that the
  // view transform holds the fit at that size (frames smaller than the window). The next
  // RefreshPicture on the window puts the window's fit back. Throws what RefreshPicture throws.
  virtual void DrawPictureAt(int width, int height) = 0;
};

// "Options": not modal, lives as long as the program and keeps its texts between uses.
class Tanimationform : public QWidget {
 public:
  // The animation shows the mode picture the plot window shows: the model, its fit in `vt`, the
  // options and the displacement scale in `flags`, as the last RefreshPicture left them.
  Tanimationform(const MoleculeModel& model, const ViewTransform& vt, const PlotSettings& settings,
                 const PictureFlags& flags, ViewerRequests& services, AnimationView& plot,
                 QWidget* parent = nullptr);

  const TanimationformState& State() const { return state_; }
  void SyncFromState();

  // "Browse": the save dialog; OK replaces the "Output file" text.
  void Button1Click();
  // "Save": stops a running vibration, draws the current picture again, then writes the
  // animation at the plot window's size and closes. A GIF: 16 frames, the progress bar counting
  // them. A window larger than a GIF frame (1024 x 768) gives frames of the largest size with
  // the window's shape that fits, the same picture fitted to it, and the plot window's caption
  // says so. Afterwards the plot window shows the picture again, its caption with the menu hint. A
  // movie: the even size within the plot window (an odd last column or row is left out), a modal
  // progress dialog counting the frames whose Cancel stops the export; a cancelled export writes
  // nothing and leaves the dialog open. On a failure the message is shown, the file is left as it
  // was and the dialog stays open, usable.
  void Button2Click();
  // "Cancel".
  void Button3Click();

  SaveFileChooser ChooseFile;

  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  // Told the frames written so far after each frame, once the bar (a GIF: 1..16) or the
  // progress dialog (a movie: its child "ProgressDialog1") shows it.
  std::function<void(int)> FrameWritten;

 private:
  void save();
  // False when the user cancelled.
  bool saveMovie();

  const MoleculeModel& model_;
  const ViewTransform& vt_;
  const PlotSettings& settings_;
  const PictureFlags& flags_;
  ViewerRequests& services_;
  AnimationView& plot_;
  TanimationformState state_;
  bool syncing_ = false;
  bool saving_ = false;
};

}  // namespace nmv
