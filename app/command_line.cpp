// One CLI11 parser for every batch command, with the same help and usage-error style for all.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/info_command.h"
#include "app/picture_command.h"
#include "app/spectrum_command.h"

namespace nmv {

namespace {

const char* kCommands[] = {"info", "render", "animate", "spectrum"};

// An argument CLI11 left over: an option it does not know, or a positional too many.
std::string leftOverMessage(const std::vector<std::string>& rest) {
  for (const std::string& a : rest)
    if (a.size() > 1 && a[0] == '-') return "unknown option " + a;
  return "unexpected argument \"" + rest.front() + "\"";
}

// The usage line first, then what the command does, then its arguments: the order of a man
// page's synopsis, and what a user scanning the top of the output looks for.
class UsageFirst : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    if (mode == CLI::AppFormatMode::Sub) return CLI::Formatter::make_help(app, name, mode);
    std::ostringstream out;
    out << make_usage(app, name) << make_description(app) << make_positionals(app)
        << make_groups(app, mode) << make_subcommands(app, mode) << make_footer(app);
    return out.str();
  }
};

}  // namespace

int UsageError(const CLI::App& command, const std::string& why) {
  const std::string name = "nmv " + command.get_name();
  std::cerr << name << ": " << why << "\n";
  if (const auto format = std::dynamic_pointer_cast<CLI::Formatter>(command.get_formatter()))
    std::cerr << format->make_usage(&command, name);
  std::cerr << name << " --help lists the options\n";
  return 2;
}

bool IsBatchCommand(const std::string& word) {
  return word == "--help" || word == "-h" ||
         std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

int RunBatchCommand(const std::vector<std::string>& args) {
  CLI::App nmv(
      "nmv shows the normal modes of a vibrational calculation. Without a command it opens\n"
      "the viewer (nmv [FILE]); the commands below work without a window.",
      "nmv");
  auto format = std::make_shared<UsageFirst>();
  format->label("Usage", "usage");
  format->column_width(26);
  nmv.formatter(format);
  nmv.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  nmv.require_subcommand(1, 1);

  std::vector<BatchCommand> commands = {AddInfoCommand(nmv), AddRenderCommand(nmv),
                                        AddAnimateCommand(nmv), AddSpectrumCommand(nmv)};
  for (BatchCommand& c : commands) c.command->allow_extras();

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    nmv.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    for (const BatchCommand& c : commands)
      if (c.command->parsed()) {
        std::cout << c.command->help("nmv");
        return 0;
      }
    std::cout << nmv.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    for (const BatchCommand& c : commands)
      if (c.command->parsed()) return UsageError(*c.command, e.what());
    std::cerr << "nmv: " << e.what() << "\n" << nmv.help();
    return 2;
  }
  for (const BatchCommand& c : commands) {
    if (!c.command->parsed()) continue;
    if (!c.command->remaining().empty())
      return UsageError(*c.command, leftOverMessage(c.command->remaining()));
    return c.run();
  }
  std::cerr << nmv.help();
  return 2;
}

}  // namespace nmv
