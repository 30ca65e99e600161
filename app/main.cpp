// nmv: the viewer and its batch commands.
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "ui/viewer_main.h"

namespace {

// Qt's note about a missing XDG_RUNTIME_DIR says nothing a batch user can act on.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  std::fprintf(stderr, "nmv: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  // The user's locale, as Qt sets it anyway: numbers are read and written without it, so the
  // files are the same in every locale.
  std::setlocale(LC_ALL, "");
  qInstallMessageHandler(quietQtMessages);
  std::vector<std::string> rest(argv + 1, argv + argc);
  if (!rest.empty() && nmv::IsBatchCommand(rest[0])) return nmv::RunBatchCommand(rest);
  return nmv::RunViewer(argc, argv, rest);
}
