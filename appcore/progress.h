// Progress of a long export, told to whoever shows it (a terminal line, a progress dialog).
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace nmv {

// Told after each step that `done` of `total` steps are finished; its answer false asks the
// export to stop (it then leaves no file). An empty Progress shows nothing and never stops.
struct Progress {
  std::function<bool(int done, int total)> report;

  // True to go on.
  bool operator()(int done, int total) const { return !report || report(done, total); }
};

// A progress line on a terminal: "LABEL: 37% (37/100)" rewritten in place with a carriage
// return whenever the percentage changes, and ended with a newline when the last step is done
// or the line is ended early (End(), the destructor). Shows nothing when `isTerminal` is false,
// so a log file or a pipe gets no carriage returns.
class ProgressLine {
 public:
  ProgressLine(std::ostream& out, bool isTerminal, std::string label);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Reports to this line, which must outlive it; never asks to stop.
  Progress progress();
  // Ends a started line with a newline, so what is written next starts on a line of its own.
  void End();

 private:
  void show(int done, int total);

  std::ostream& out_;
  bool terminal_ = false;
  bool started_ = false;  // a line is on the terminal, not yet ended
  int lastPercent_ = -1;
  std::string label_;
};

}  // namespace nmv
