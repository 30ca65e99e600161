// What a window may ask of the viewer that owns it, so no window reaches another through a
// global. The viewer fills every member before any window is shown.
#pragma once

#include <functional>
#include <string>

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
};

}  // namespace nmv
