// The batch commands behind one command-line parser (CLI11): nmv info, render, animate, spectrum.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace nmv {

// A subcommand registered on the parser and what runs it once the arguments are parsed. The
// run function owns the storage the options write into; it returns the exit status.
struct BatchCommand {
  CLI::App* command = nullptr;
  std::function<int()> run;
};

// Prints "nmv NAME: why" and the command's help on stderr; returns 2, the status of bad usage.
int UsageError(const CLI::App& command, const std::string& why);

// Registers one command on the parser (AddInfoCommand ...).
using CommandFactory = BatchCommand (*)(CLI::App&);

// Parses `nmv ARGS...` with the commands the factories register and runs the one named. Exit
// status 0 ok, 1 error, 2 bad usage. The program nmv carries only `info` (no GUI libraries);
// nmv-gui carries them all.
int RunCommandsOf(const std::vector<std::string>& args,
                  const std::vector<CommandFactory>& factories);

// True for the words that name a batch command, and for the top-level help options.
bool IsBatchCommand(const std::string& word);

// Runs `nmv ARGS...` where args[0] names a batch command (or is --help): parses with the one
// parser and runs the command. Exit status 0 ok, 1 error, 2 bad usage.
int RunBatchCommand(const std::vector<std::string>& args);

}  // namespace nmv
