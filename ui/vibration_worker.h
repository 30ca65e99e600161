// The vibration of one mode on a worker thread: frames drawn off-screen from a snapshot and
// handed to the window by queued signal.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "model/molecule_model.h"
#include "model/plot_settings.h"
#include "render/view_transform.h"

namespace nmv {

// What the worker reads, copied when the vibration starts: the user-interface thread may
// change, reload or turn its own model meanwhile without touching the worker's.
struct VibrationSnapshot {
  MoleculeModel model;
  ViewTransform vt;  // the fit of the last mode picture
  PlotSettings settings;
  double displacementScale = 1.0;
  int width = 0;  // frame size in pixels
  int height = 0;
};

// One vibration. Start() runs the thread; it draws frame after frame (16 phases per cycle, one
// frame every 0.04 s at most) and emits each finished frame by value. RequestStop() ends the
// loop after the current frame; Wait() returns when the thread has ended. The destructor stops
// and waits, so nothing the thread uses is freed under it.
class VibrationWorker : public QObject {
  Q_OBJECT

 public:
  VibrationWorker(VibrationSnapshot snapshot, quint64 generation, QObject* parent = nullptr);
  ~VibrationWorker() override;
  VibrationWorker(const VibrationWorker&) = delete;
  VibrationWorker& operator=(const VibrationWorker&) = delete;

  void Start();
  void RequestStop();
  void Wait();
  // The mode the next frame shows (the keys + and - while vibrating).
  void SetMode(int mode) { mode_.store(mode); }
  // The window took a frame; the worker keeps at most two frames on their way, so a busy
  // window is never flooded (frames beyond are dropped, not queued).
  void FrameShown();

  quint64 generation() const { return generation_; }
  // Frames drawn so far (frames dropped because the window was busy included).
  int framesDrawn() const { return framesDrawn_.load(); }

 signals:
  void frameReady(quint64 generation, QImage frame);
  // A frame could not be drawn (for instance a Z-clip text that is not a number); the thread
  // has ended.
  void failed(quint64 generation, QString message);

 private:
  void run();

  VibrationSnapshot s_;
  const quint64 generation_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> mode_{0};
  std::atomic<int> inFlight_{0};
  std::atomic<int> framesDrawn_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
};

}  // namespace nmv
