// nmv: the viewer and its batch commands.
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/info_command.h"
#include "app/picture_command.h"

namespace {

const char* kUsage =
    "usage: nmv [FILE]                 open the viewer\n"
    "       nmv info FILE [--format NAME] [--json]\n"
    "       nmv render FILE [options] -o OUT.{png,bmp,jpg,gif,plt}\n"
    "       nmv animate FILE [options] [--delay N] -o OUT.gif\n"
    "       (nmv render --help lists the options)\n";

// Qt's note about a missing XDG_RUNTIME_DIR says nothing a batch user can act on.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  std::fprintf(stderr, "nmv: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(quietQtMessages);
  std::vector<std::string> rest(argv + 1, argv + argc);
  if (!rest.empty() && rest[0] == "info")
    return nmv::RunInfoCommand({rest.begin() + 1, rest.end()});
  if (!rest.empty() && rest[0] == "render")
    return nmv::RunRenderCommand({rest.begin() + 1, rest.end()});
  if (!rest.empty() && rest[0] == "animate")
    return nmv::RunAnimateCommand({rest.begin() + 1, rest.end()});
  if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << "nmv: the viewer window is not built yet\n" << kUsage;
  return 2;
}
