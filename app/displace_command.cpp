// `nmv displace FILE [--mode K] [--amplitude A] [--unit angstrom|q] [--steps N] -o OUT`.
#include "app/displace_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch_load.h"
#include "derived/displaced_geometry.h"
#include "vibrations/displacement.h"
#include "model/number_text.h"

namespace nmv {

BatchCommand AddDisplaceCommand(CLI::App& nmv) {
  // Lives inside the shared_ptr below, so the parser's bound fields and the run lambda share one
  // instance.
  struct Options {
    BatchLoadRequest req;
    std::string format, out, unit = "angstrom";
    // mode 0 means --mode was not given. steps counts the geometries, including both ends.
    int mode = 0, steps = 2;
    // 0 stands for "not given": an explicit --amplitude 0 also gets the default below.
    double amplitude = 0;
  };
  auto o = std::make_shared<Options>();
  CLI::App* cmd = nmv.add_subcommand("displace", "write the geometry moved along one mode");
  cmd->footer(
      "\nMoves the geometry along mode K by -A and +A (or in N steps from -A to +A) and writes\n"
      "it as OUT: .xyz (every frame in one file, the mode, frequency and amplitude in each\n"
      "comment line), .gjf/.com (Gaussian, route \"# opt freq\"), .inp (ORCA, \"! Opt Freq\") or\n"
      "coord (Turbomole, Bohr). The inputs hold one geometry each: NAME_1.EXT, NAME_2.EXT ...\n"
      "from -A to +A. Charge 0 and multiplicity 1: edit them for an ion or a radical.\n"
      "Without --mode a file with an imaginary mode is moved along the most imaginary one.\n");
  cmd->add_option("FILE", o->req.file, "the calculation to load")->type_name("");
  cmd->add_option("-o", o->out, "what to write: .xyz, .gjf, .com, .inp or coord")->type_name("OUT");
  cmd->add_option("--mode", o->mode, "the mode (default: the most imaginary one)")->type_name("K");
  cmd->add_option("--amplitude", o->amplitude,
                  "how far: Angstrom of the atom that moves most (default 0.1), or q (default 1)")
      ->type_name("A");
  cmd->add_option("--unit", o->unit,
                  "angstrom, or q: the dimensionless normal coordinate (sqrt(hbar/(mu omega)))")
      ->type_name("U");
  cmd->add_option("--steps", o->steps, "geometries from -A to +A (default 2: the two ends)")
      ->type_name("N");
  // Adds --format, --wave-vector, --isotope and --masses, with the format name kept in o->format.
  AddBatchLoadOptions(*cmd, o->req, o->format);
  return {
      cmd, [o, cmd]() -> int {
        // Every usage check runs before the load, so argument mistakes return 2 without reading
        // the file.
        if (o->req.file.empty()) return UsageError(*cmd, "no input file");
        if (o->out.empty()) return UsageError(*cmd, "no output file (-o)");
        GeometryFile kind;
        if (!GeometryFileOf(o->out, kind))
          return UsageError(*cmd, "-o " + o->out + ": expected .xyz, .gjf, .com, .inp or coord");
        if (o->unit != "angstrom" && o->unit != "q")
          return UsageError(*cmd, "--unit " + o->unit + ": expected angstrom or q");
        // With the default of 2 only the two ends -A and +A are written.
        if (o->steps < 2 || o->steps > 1000) return UsageError(*cmd, "--steps must be 2 to 1000");
        // The format is resolved last among the checks; an unknown name reports the list of known
        // formats.
        if (const std::string bad = ResolveBatchFormat(o->format, o->req); !bad.empty())
          return UsageError(*cmd, bad);
        BatchLoadResult loaded;
        // LoadForBatch has printed the reason, so only the status is returned here.
        if (!LoadForBatch(o->req, loaded)) return 1;
        const MoleculeModel& m = loaded.model;
        int mode = o->mode;
        if (mode == 0) {
          mode = MostImaginaryMode(m);
          // MostImaginaryMode returns 0 when there is none. That is treated as bad usage (2) even
          // though the file loaded fine.
          if (mode == 0)
            return UsageError(*cmd,
                              o->req.file + " has no imaginary mode: name the mode with --mode");
          // Modes are numbered from 1, so m.Freq[mode] is the chosen mode's frequency.
          std::cerr << "nmv: mode " << mode << " (" << FixedText(m.Freq[mode], 2)
                    << " cm-1), the most imaginary one\n";
        }
        const DisplacementUnit unit =
            o->unit == "q" ? DisplacementUnit::NormalCoordinate : DisplacementUnit::Angstrom;
        const double amplitude =
            o->amplitude != 0 ? o->amplitude : (unit == DisplacementUnit::Angstrom ? 0.1 : 1);
        std::vector<DisplacedFrame> frames;
        try {
          frames = DisplacedGeometries(m, mode, amplitude, unit, o->steps);
        } catch (const std::invalid_argument& e) {
          // DisplacedGeometries' invalid_argument is reported as bad usage with its message, so it
          // returns 2 rather than 1.
          return UsageError(*cmd, e.what());
        }
        const std::string title = DisplacementTitle(o->req.file, m, mode, unit);
        try {
          // Each path written is reported on stderr. A std::runtime_error from writing returns 1.
          for (const std::string& path : WriteDisplacedGeometries(m, frames, kind, title, o->out))
            std::cerr << "nmv: wrote " << path << "\n";
        } catch (const std::runtime_error& e) {
          std::cerr << "nmv: " << e.what() << "\n";
          return 1;
        }
        return 0;
      }};
}

}  // namespace nmv
