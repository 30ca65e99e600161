// The batch commands of nmv-gui: every command on the one parser of command_parser.cpp.
#include "app/command_line.h"

#include <algorithm>
#include <iterator>

#include "app/compare_command.h"
#include "app/displace_command.h"
#include "app/info_command.h"
#include "app/picture_command.h"
#include "app/report_command.h"
#include "app/spectrum_command.h"

namespace nmv {

namespace {

// The words IsBatchCommand accepts. They match the seven factories RunBatchCommand registers.
const char* kCommands[] = {"info",     "render",  "animate", "spectrum",
                           "displace", "compare", "report"};

}  // namespace

bool IsBatchCommand(const std::string& word) {
  // The help options count too, so top-level help is answered by the batch parser, which lists its
  // commands.
  return word == "--help" || word == "-h" ||
         std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

int RunBatchCommand(const std::vector<std::string>& args) {
  // The subcommands are registered in this order, and CLI11's help lists them in the same order.
  return RunCommandsOf(args,
                       {&AddInfoCommand, &AddRenderCommand, &AddAnimateCommand, &AddSpectrumCommand,
                        &AddDisplaceCommand, &AddCompareCommand, &AddReportCommand});
}

}  // namespace nmv
