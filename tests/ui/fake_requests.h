// A stand-in for the viewer in the dialog tests: each request calls the test's function, if set.
#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <utility>

#include "appcore/viewer_requests.h"
#include "ui/animated_gif_dialog.h"

namespace nmv::test {

// Every override below forwards to the public std::function of the same name, so a test assigns
// only the calls it wants to record or answer, and an empty function turns that call into a no-op
// instead of throwing std::bad_function_call.
struct FakeRequests : ViewerRequests, AnimationView {
  std::function<void(const std::string&)> loadFile;
  std::function<void(const std::string&)> applyMassChanges;
  std::function<void(ViewerWindow)> showWindow;
  // Each name in a shared declaration is still a separate member and can be assigned on its own.
  std::function<void()> startVibration, stopVibration, refreshPicture, printPicture;
  std::function<void()> plotWindowResized;
  std::function<void(PictureFile)> savePicture;
  std::function<void()> reloadSpectrumTable, saveDisplacedGeometry, compareWithFile, saveWebReport;
  std::function<void(int, const std::string&)> forwardKeyToPlotWindow;
  std::function<void(const std::string&)> setMainCaption;
  std::function<void()> stateChanged;
  // This is the only callback whose result goes back to the caller; the others only observe.
  std::function<std::pair<int, int>()> plotPictureSize;
  std::function<void(const std::string&)> setPlotCaption;
  std::function<void(const QImage&)> showPlotFrame;
  std::function<void(int, int)> drawPictureAt;

  void LoadFile(const std::string& path) override {
    if (loadFile) loadFile(path);
  }
  void ApplyMassChanges(const std::string& list) override {
    if (applyMassChanges) applyMassChanges(list);
  }
  void ShowWindow(ViewerWindow w) override {
    if (showWindow) showWindow(w);
  }
  void StartVibration() override {
    if (startVibration) startVibration();
  }
  void StopVibration() override {
    if (stopVibration) stopVibration();
  }
  void PlotWindowResized() override {
    if (plotWindowResized) plotWindowResized();
  }
  void RefreshPicture() override {
    if (refreshPicture) refreshPicture();
  }
  void PrintPicture() override {
    if (printPicture) printPicture();
  }
  void SavePicture(PictureFile kind) override {
    if (savePicture) savePicture(kind);
  }
  void SaveDisplacedGeometry() override {
    if (saveDisplacedGeometry) saveDisplacedGeometry();
  }
  void CompareWithFile() override {
    if (compareWithFile) compareWithFile();
  }
  void SaveWebReport() override {
    if (saveWebReport) saveWebReport();
  }
  void ReloadSpectrumTable() override {
    if (reloadSpectrumTable) reloadSpectrumTable();
  }
  // The key code and its text pass through unchanged, so a test can check exactly what reached the
  // plot window.
  void ForwardKeyToPlotWindow(int key, const std::string& text) override {
    if (forwardKeyToPlotWindow) forwardKeyToPlotWindow(key, text);
  }
  void SetMainCaption(const std::string& caption) override {
    if (setMainCaption) setMainCaption(caption);
  }
  void StateChanged() override {
    if (stateChanged) stateChanged();
  }
  std::pair<int, int> PlotPictureSize() override {
    // With no function set the answer is (0, 0), so code that sizes a picture from it gets an
    // empty area rather than an exception.
    return plotPictureSize ? plotPictureSize() : std::pair{0, 0};
  }
  void SetPlotCaption(const std::string& caption) override {
    if (setPlotCaption) setPlotCaption(caption);
  }
  void ShowPlotFrame(const QImage& frame) override {
    if (showPlotFrame) showPlotFrame(frame);
  }
  void DrawPictureAt(int width, int height) override {
    if (drawPictureAt) drawPictureAt(width, height);
  }
};

}  // namespace nmv::test
