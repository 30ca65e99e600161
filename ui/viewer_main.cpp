// Starting the viewer.
#include "ui/viewer_main.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "load/settings_files.h"
#include "readers/format_table.h"
#include "ui/error_box.h"
#include "ui/main_form.h"
#include "ui/viewer.h"

namespace nmv {

namespace {

const char* kViewerUsage =
    "usage: nmv [FILE] [--format NAME] [--wave-vector K]   open the viewer (on FILE)\n";

// True when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM holds a non-empty value; a variable that
// is set but empty counts as unset.
bool haveDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int RunViewer(int argc, char** argv, const std::vector<std::string>& args) {
  std::string file, waveVector;
  std::optional<InputFormatId> format;
  // Arguments are read left to right, and an option always takes the next argument as its value,
  // even one starting with a dash; every usage error returns 2 before any Qt object exists.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--format" || a == "--wave-vector") {
      if (i + 1 >= args.size()) {
        std::cerr << "nmv: " << a << " needs a value\n" << kViewerUsage;
        return 2;
      }
      const std::string& v = args[++i];
      if (a == "--format") {
        // An unknown name yields no format, so the message lists the accepted batch names instead
        // of the usage line.
        format = FormatByBatchName(v);
        if (!format) {
          std::cerr << "nmv: unknown format \"" << v << "\"; formats: " << BatchFormatNames()
                    << "\n";
          return 2;
        }
      } else {
        waveVector = v;
      }
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "nmv: unknown option " << a << "\n" << kViewerUsage;
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      std::cerr << "nmv: one input file only\n" << kViewerUsage;
      return 2;
    }
  }
  // This runs before QApplication is constructed, so without a display the user gets this hint and
  // the equivalent render command instead of a platform failure.
  if (!haveDisplay()) {
    std::cerr << "nmv: the viewer needs a display (X11 or Wayland), and none is set.\n"
              << "Without a display, draw a mode into a picture file instead, e.g.\n"
              << "  nmv render " << (file.empty() ? "FILE" : file) << " --mode 1 -o mode1.png\n";
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("nmv"));

  Viewer viewer(ViewerOptions{DefaultConfigDir(), "."});
  viewer.mainForm().show();
  if (!file.empty()) {
    // A zero-delay timer defers the load until the event loop runs, so the main form is already
    // shown and Guarded can report a failed load over it; the reference captures stay valid
    // because exec() returns only after the loop ends.
    QTimer::singleShot(0, &viewer, [&] {
      Guarded(&viewer.mainForm(), [&] { viewer.LoadFromCommandLine(file, format, waveVector); });
    });
  }
  return QApplication::exec();
}

}  // namespace nmv
