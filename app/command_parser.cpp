// The one CLI11 parser of the batch commands: help layout, usage errors, dispatch. It knows no
// command itself, so that a program can carry only the commands it links (nmv runs info without
// the GUI libraries; nmv-gui has them all).
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/command_line.h"

namespace nmv {

namespace {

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

int RunCommandsOf(const std::vector<std::string>& args,
                  const std::vector<CommandFactory>& factories) {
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

  std::vector<BatchCommand> commands;
  for (CommandFactory add : factories) commands.push_back(add(nmv));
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
