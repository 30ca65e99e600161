// What a window may ask of the viewer that owns it, so no window reaches another through a
// global. The viewer fills every member before any window is shown.
#pragma once

#include <functional>
#include <string>
#include <utility>

class QImage;

namespace nmv {

struct ViewerServices {
  // RefreshPicture onto the plot window (or the printer page while DrawToPrinter is set).
  std::function<void()> RefreshPicture;
  // Shows and brings forward the plot window (TForm4).
  std::function<void()> ShowPlotWindow;
  // Shows the spectrum window (Tspectrum) and draws the spectrum table into it.
  std::function<void()> DrawSpectrumWindow;
  // Reads the spectrum table named by the spectrum dialog again (after a load, or OK).
  std::function<void()> ReloadSpectrumTable;
  // Forwards a key typed in another window to the plot window's key handlers.
  std::function<void(int qtKey, const std::string& text)> ForwardKeyToPlotWindow;
  // The folder the open and save dialogs start in.
  std::function<std::string()> InitialDir;

  // Loads a file as File > Load does once the open dialog has answered (also for dropped
  // files); a failed load leaves the previous molecule and picture.
  std::function<void(const std::string& path)> LoadFile;
  // PrintPicture: the print dialog, then the picture on the page.
  std::function<void()> PrintPicture;
  // "Save BMP", "Save JPG", "Save GIF": kind "bmp", "jpg" or "gif"; asks for the file name.
  std::function<void(const std::string& kind)> SavePicture;
  // The vibration of the selected mode in the plot window: start (never a second one), stop
  // (waits for the worker, then redraws the still picture).
  std::function<void()> StartVibration;
  std::function<void()> StopVibration;
  // Hides the plot window and shows the help window (key m).
  std::function<void()> ShowHelpWindow;
  // Shows a secondary window by its class name ("Toform", "TAboutBox", "TForm6", "Tspecform",
  // "Tspectraform", "Tanimationform", "Tcform", "Tspectrum").
  std::function<void(const std::string& windowClass)> ShowWindow;
  // The state changed behind the windows' backs (a load, a key in the plot window): every
  // window shows the state's values again.
  std::function<void()> StateChanged;

  // For the animated-GIF dialog: the size the plot window's pictures are drawn at (width,
  // height in pixels); the plot window's caption; a frame shown in the plot window while the
  // animation is written (a null image ends the frames and shows the picture again).
  std::function<std::pair<int, int>()> PlotPictureSize;
  std::function<void(const std::string&)> SetPlotCaption;
  std::function<void(const QImage&)> ShowPlotFrame;
  // The main form's caption: the GIF encoder's progress texts ("Encoding 42%") go there and
  // stay after the save.
  std::function<void(const std::string&)> SetMainCaption;
};

}  // namespace nmv
