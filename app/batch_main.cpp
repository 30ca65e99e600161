// nmv: runs `nmv info` and `nmv displace` itself, without the GUI libraries; everything else (the
// viewer, render, animate, spectrum, help) is the program nmv-gui beside this one, started in its
// place.
//
// Loading Qt's libraries costs a batch process more than reading a large log, and `info` draws
// nothing, so it lives in this small program. The sibling is found through /proc/self/exe, never
// through PATH or the current folder, so that the nmv that runs is the one installed with it.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/displace_command.h"
#include "app/info_command.h"

namespace {

// The folder of this executable, from the kernel's link to it.
std::string ownFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  // The user's locale, as nmv-gui has it: numbers are read and written without it.
  std::setlocale(LC_ALL, "");
  std::vector<std::string> rest(argv + 1, argv + argc);
  if (!rest.empty() && rest[0] == "info") return nmv::RunCommandsOf(rest, {&nmv::AddInfoCommand});
  if (!rest.empty() && rest[0] == "displace")
    return nmv::RunCommandsOf(rest, {&nmv::AddDisplaceCommand});

  const std::string folder = ownFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "nmv: cannot find the folder of this program (/proc/self/exe): %s\n",
                 std::strerror(errno));
    return 127;
  }
  const std::string gui = folder + "/nmv-gui";
  std::vector<char*> args;
  args.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  ::execv(gui.c_str(), args.data());
  std::fprintf(stderr, "nmv: cannot start %s: %s\n", gui.c_str(), std::strerror(errno));
  return 127;
}
