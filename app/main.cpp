// nmv: the viewer and its batch commands.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/info_command.h"

namespace {

const char* kUsage =
    "usage: nmv [FILE]                 open the viewer\n"
    "       nmv info FILE [--format NAME] [--json]\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> rest(argv + 1, argv + argc);
  if (!rest.empty() && rest[0] == "info") return nmv::RunInfoCommand({rest.begin() + 1, rest.end()});
  if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << "nmv: the viewer window is not built yet\n" << kUsage;
  return 2;
}
