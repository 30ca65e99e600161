// What a window may ask of the viewer that owns it: a small typed interface instead of windows
// reaching each other. The viewer implements it; window tests hand a fake.
#pragma once

#include <string>

namespace nmv {

// The viewer's windows, for the requests that show one.
enum class ViewerWindow {
  MainForm,         // TForm2
  PlotWindow,       // TForm4
  HelpWindow,       // TForm5: shown in place of the plot window, which hides
  AlignmentDialog,  // TForm6
  AboutBox,         // TAboutBox
  SpectrumDialog,   // Tspecform
  SpectrumWindow,   // Tspectrum
  ColourPicker,     // Tcform
  OptionsDialog,    // Toform
  AnimationDialog,  // Tanimationform
  SpectraChooser,   // Tspectraform
  BandSpectrum,     // the band spectrum window
  IsotopeDialog,    // other masses for the loaded file
  CompareWindow,    // the loaded file's modes paired with another calculation's
  ModeTable,        // every mode with its frequency and strengths; a click shows one
};

// The picture exports of the File menu.
enum class PictureFile { Bmp, Jpg, Gif };

class ViewerRequests {
 public:
  virtual ~ViewerRequests() = default;

  // Loads a file as File > Load does once the open dialog has answered (also for dropped
  // files); a failed load leaves the previous molecule and picture. Throws what the load throws.
  virtual void LoadFile(const std::string& path) = 0;
  // Other masses for some atoms of the loaded file (a list as `--isotope` takes it; "" for the
  // file's own): new modes from its Hessian, applied to the model as loaded; nothing is read
  // again and no file is written. Throws for a bad list or a file without a Hessian; the
  // previous modes then stay.
  virtual void ApplyMassChanges(const std::string& list) = 0;
  // Shows a window and brings it forward.
  virtual void ShowWindow(ViewerWindow window) = 0;
  // The vibration of the selected mode in the plot window: start (never a second one), stop
  // (waits for the worker, then redraws the still picture).
  virtual void StartVibration() = 0;
  virtual void StopVibration() = 0;
  // The plot window changed size: a running vibration goes on at the new size (its frames are
  // drawn for the window as it is now, with the picture fitted to it). Nothing when none runs.
  virtual void PlotWindowResized() = 0;
  // RefreshPicture onto the plot window (or the printer page while DrawToPrinter is set).
  virtual void RefreshPicture() = 0;
  // PrintPicture: the print dialog, then the picture on the page.
  virtual void PrintPicture() = 0;
  // "Save BMP", "Save JPG", "Save GIF": asks for the file name, then writes the picture.
  virtual void SavePicture(PictureFile kind) = 0;
  // "Save displaced geometry": asks for the file name, then writes the geometry moved by -0.1 and
  // +0.1 A along the mode shown (or the most imaginary one when none is shown yet).
  virtual void SaveDisplacedGeometry() = 0;
  // "Compare with...": asks for another calculation of the loaded molecule, pairs its modes with
  // the loaded ones and shows them in the compare window. Throws when nothing is loaded, the
  // other file does not load, or it holds other atoms; the loaded file stays as it was.
  virtual void CompareWithFile() = 0;
  // "Save web report": asks for the file name, then writes the loaded file's web report (every
  // mode animated, the table, the band spectrum) with the current view and plot options.
  virtual void SaveWebReport() = 0;
  // Reads the spectrum table named by the spectrum dialog again (after OK). Throws LoadError.
  virtual void ReloadSpectrumTable() = 0;
  // A key typed in another window, for the plot window's key handlers: the platform's key code
  // and the text it typed.
  virtual void ForwardKeyToPlotWindow(int key, const std::string& text) = 0;
  // The main form's caption (the GIF encoder's progress texts go there and stay).
  virtual void SetMainCaption(const std::string& caption) = 0;
  // The one change notification: the state changed behind the windows' backs (a load, a key in
  // the plot window, a dialog's OK), so every window shows the state's values again.
  virtual void StateChanged() = 0;
};

}  // namespace nmv
