// The vibration worker thread.
#include "ui/vibration_worker.h"

#include <chrono>
#include <exception>
#include <utility>

#include "render/qpainter_surface.h"
#include "render/vibration_frames.h"

namespace nmv {

VibrationWorker::VibrationWorker(VibrationSnapshot snapshot, quint64 generation, QObject* parent)
    : QObject(parent),
      s_(std::move(snapshot)),
      generation_(generation),
      frameSize_(s_.width, s_.height) {
  mode_.store(s_.model.SelectedMode);
}

VibrationWorker::~VibrationWorker() {
  RequestStop();
  Wait();
}

void VibrationWorker::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { run(); });
}

void VibrationWorker::RequestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_all();
}

void VibrationWorker::Wait() {
  if (thread_.joinable()) thread_.join();
}

QImage VibrationWorker::TakeFrame() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(mailbox_, QImage());
}

QString VibrationWorker::FailureMessage() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

void VibrationWorker::run() {
  using clock = std::chrono::steady_clock;
  const auto delay = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(kFrameDelaySeconds));
  try {
    PrepareVibration(s_.vt, s_.width, s_.height);
    // The option texts are read once here, not at every frame.
    const FrameOptions options = ReadFrameOptions(s_.settings);
    ImageSurface frame(s_.width, s_.height, 0);
    // Frames are paced on a fixed 25-per-second grid rather than by a pause after each frame,
    // so the drawing time does not slow the vibration down; a late frame moves the grid
    // instead of causing a burst of catch-up frames.
    auto due = clock::now();
    int FrameCounter = -1;
    while (!stop_.load()) {
      ++FrameCounter;
      s_.model.SelectedMode = mode_.load();
      DrawVibrationFrame(frame, s_.model, s_.vt, options,
                         VibrationPhase(FrameCounter, s_.displacementScale));
      framesDrawn_.fetch_add(1);
      QImage copy = frame.Snapshot();
      {
        // Sent under the lock the receiver takes to empty the mailbox: Qt's event queue
        // hands the notification over with its own locks, invisible to the race checker, and
        // this way the receiver is ordered after the whole sending as the checker sees it.
        std::lock_guard<std::mutex> lock(mutex_);
        const bool wasEmpty = mailbox_.isNull();
        mailbox_ = std::move(copy);  // an untaken older frame is dropped
        if (wasEmpty) emit frameReady();
      }
      due += delay;
      const auto now = clock::now();
      if (due < now) due = now;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_until(lock, due, [this] { return stop_.load(); });
      }
      if (FrameCounter == kVibrationFrameCount - 1) FrameCounter = -1;
    }
  } catch (const std::exception& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = QString::fromUtf8(e.what());
    emit failed();
  }
}

}  // namespace nmv
