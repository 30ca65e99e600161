// The vibration of one mode on a worker thread: frames drawn off-screen from a snapshot and
// announced to the window by queued signal.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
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
// frame every 0.04 s at most) and leaves each finished frame in a one-frame mailbox that the
// window empties with TakeFrame(). RequestStop() ends the loop after the current frame; Wait()
// returns when the thread has ended. The destructor stops and waits, so nothing the thread uses
// is freed under it.
//
// The signals carry no data: what they announce is handed over under the worker's mutex. Data
// in a queued signal's arguments would cross the threads inside Qt's event queue, which the
// race checker cannot see into, and a busy window would be sent a queue of frames it no longer
// wants; the mailbox keeps only the newest. The signals are sent with that mutex held, so
// connect them queued only, and let the receiver call TakeFrame() or FailureMessage().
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
  // The newest frame not yet taken, or a null image.
  QImage TakeFrame();
  // Why the thread ended, after failed().
  QString FailureMessage();

  quint64 generation() const { return generation_; }
  // The size of every frame this worker draws, fixed when it was made: a window of another size
  // needs another worker.
  QSize frameSize() const { return frameSize_; }
  // Frames drawn so far (frames dropped because the window was busy included).
  int framesDrawn() const { return framesDrawn_.load(); }

 signals:
  // A frame waits in the mailbox (sent when it was empty, so at most one is on its way).
  void frameReady();
  // A frame could not be drawn (for instance a Z-clip text that is not a number); the thread
  // has ended.
  void failed();

 private:
  void run();

  VibrationSnapshot s_;
  const quint64 generation_;
  const QSize frameSize_;  // a copy of the snapshot's, for the user-interface thread
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> mode_{0};
  std::atomic<int> framesDrawn_{0};
  std::mutex mutex_;  // guards stop waits, the mailbox and the failure message
  std::condition_variable wake_;
  QImage mailbox_;
  QString failure_;
};

}  // namespace nmv
