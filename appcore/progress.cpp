// The terminal's progress line.
#include "appcore/progress.h"

namespace nmv {

ProgressLine::ProgressLine(std::ostream& out, bool isTerminal, std::string label)
    : out_(out), terminal_(isTerminal), label_(std::move(label)) {}

ProgressLine::~ProgressLine() {
  End();
}

Progress ProgressLine::progress() {
  return Progress{[this](int done, int total) {
    show(done, total);
    return true;
  }};
}

void ProgressLine::show(int done, int total) {
  if (!terminal_ || total <= 0) return;
  // The 100LL keeps done * 100 from overflowing int on long exports. Integer division truncates,
  // so 2 of 3 steps shows 66%.
  const int percent = static_cast<int>(100LL * done / total);
  // The line is rewritten only when the percentage moves, so 10000 steps print about 101 updates.
  // The last step is always written.
  if (percent != lastPercent_ || done == total) {
    lastPercent_ = percent;
    started_ = true;
    out_ << '\r' << label_ << ": " << percent << "% (" << done << "/" << total << ")";
    out_.flush();
  }
  // Finishing the last step ends the line and resets it, so the same ProgressLine can show a later
  // export.
  if (done >= total) End();
}

void ProgressLine::End() {
  if (started_) out_ << '\n' << std::flush;
  started_ = false;
  // Resetting lets the next run print its first percentage, whatever the previous run reached.
  lastPercent_ = -1;
}

}  // namespace nmv
