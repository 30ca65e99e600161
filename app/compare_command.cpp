// `nmv compare A B [-o OUT.{csv,svg,pdf,png}]...`.
#include "app/compare_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch_load.h"
#include "appcore/mode_comparison_job.h"
#include "derived/mode_pair_table.h"
#include "model/number_text.h"

namespace nmv {

namespace {

// Holds one load request per file, plus shared and B-only options that check() copies into those
// requests.
struct CompareOptions {
  BatchLoadRequest a, b;
  // format applies to both files unless formatA or formatB overrides it. The single waveVector is
  // copied to both files.
  std::string format, formatA, formatB, waveVector;
  std::string isotope, masses;  // --isotope and --masses: for B
  bool matchAtoms = false;
  // Kept as text and parsed by check(); for example "900x800" splits at the 'x' into 900 and 800.
  std::string size = "900x800";
  std::vector<std::string> out;
};

// The message for bad usage, "" when the options make sense.
std::string check(CompareOptions& o, int& width, int& height) {
  // A and B are positionals, so an empty file name means that argument was not given.
  if (o.a.file.empty() || o.b.file.empty()) return "two input files are needed: A and B";
  // When the alias and the explicit B option are both given, this is a usage error rather than
  // letting one silently win.
  if (!o.isotope.empty() && !o.b.isotopes.empty())
    return "--isotope and --isotope-b both give B's masses; use one";
  if (!o.masses.empty() && !o.b.massesFile.empty())
    return "--masses and --masses-b both give B's masses; use one";
  // The aliases are copied only after the conflict checks, so b ends with exactly one source of
  // B's masses.
  if (!o.isotope.empty()) o.b.isotopes = o.isotope;
  if (!o.masses.empty()) o.b.massesFile = o.masses;
  // A named per-file format wins over --format. For example, "--format X --format-b Y" loads A as
  // X and B as Y. A is checked first, so A's error is the one reported.
  for (auto [name, req] : {std::pair{&o.formatA, &o.a}, std::pair{&o.formatB, &o.b}}) {
    if (std::string bad = ResolveBatchFormat(name->empty() ? o.format : *name, *req); !bad.empty())
      return bad;
    req->waveVector = o.waveVector;
  }
  const auto x = o.size.find('x');
  const auto w = x == std::string::npos ? std::nullopt : ParseInt(o.size.substr(0, x));
  const auto h = x == std::string::npos ? std::nullopt : ParseInt(o.size.substr(x + 1));
  // Width must be 200..16384 and height 150..16384; for example "100x800" is rejected. A missing
  // 'x' or a non-number also ends here.
  if (!w || !h || *w < 200 || *h < 150 || *w > 16384 || *h > 16384)
    return "--size needs WIDTHxHEIGHT in pixels (200x150..16384x16384), not \"" + o.size + "\"";
  // The outputs are written only after a valid parse; on any error the caller's defaults stay, but
  // the command stops anyway.
  width = *w;
  height = *h;
  // Each -o extension is checked before any loading, so a bad name fails as usage (status 2)
  // before a slow load.
  for (const std::string& out : o.out)
    if (!IsComparisonFileName(out))
      return "cannot tell the output format of " + out + "; use .csv, .svg, .pdf or .png";
  return "";
}

int run(const CompareOptions& o, int width, int height) {
  BatchLoadResult a, b;
  // Because of the short-circuit, B is not loaded when A fails. LoadForBatch has already printed
  // the reason.
  if (!LoadForBatch(o.a, a) || !LoadForBatch(o.b, b)) return 1;
  ModeComparisonView view;
  try {
    // The labels are the bare file names, without their folders.
    view = CompareLoaded(a.model, b.model, std::filesystem::path(o.a.file).filename().string(),
                         std::filesystem::path(o.b.file).filename().string(), o.matchAtoms);
  } catch (const std::exception& e) {
    std::cerr << "nmv: cannot compare " << o.a.file << " and " << o.b.file << ": " << e.what()
              << "\n";
    return 1;
  }
  // The header and the pair table always go to stdout, even when -o files are asked for.
  std::fputs(ComparisonHeader(view).c_str(), stdout);
  std::fputs(ModePairTableText(view.pairs).c_str(), stdout);
  try {
    // Files are written in the order given. The first failure stops the rest and returns 1, while
    // files already written stay.
    for (const std::string& out : o.out) WriteComparisonFile(out, view, width, height);
  } catch (const std::exception& e) {
    std::cerr << "nmv: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

BatchCommand AddCompareCommand(CLI::App& nmv) {
  // Shared so that the options outlive this function: CLI11 writes into its fields, and the run
  // lambda keeps a copy of the pointer.
  auto o = std::make_shared<CompareOptions>();
  CLI::App* cmd =
      nmv.add_subcommand("compare", "which mode of one calculation is which mode of another");
  cmd->add_option("A", o->a.file, "the first calculation (its modes are the rows)")->type_name("");
  cmd->add_option("B", o->b.file, "the second calculation of the same molecule")->type_name("");
  cmd->add_option("-o", o->out,
                  "also write the pairs (.csv) or the overlap heat map (.svg, .pdf, .png); "
                  "may be given more than once")
      ->type_name("OUT")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--format", o->format,
                  "input format of both files (default: recognised from the content)")
      ->type_name("NAME");
  cmd->add_option("--format-a", o->formatA, "input format of A only")->type_name("NAME");
  cmd->add_option("--format-b", o->formatB, "input format of B only")->type_name("NAME");
  cmd->add_option("--wave-vector", o->waveVector,
                  "CASTEP, phonopy: the wave vector to read (default 1)")
      ->type_name("K");
  cmd->add_option("--isotope-a", o->a.isotopes,
                  "other masses for A, new modes from its Hessian: ATOM=ISOTOPE or ATOM=MASS (u), "
                  "comma-separated (7=2H,12=13C,H=D)")
      ->type_name("LIST");
  cmd->add_option("--isotope-b", o->b.isotopes, "the same for B")->type_name("LIST");
  // This alias and --masses are merged into b by check(), which rejects them next to --isotope-b
  // or --masses-b.
  cmd->add_option("--isotope", o->isotope, "the same as --isotope-b: B is the isotopologue")
      ->type_name("LIST");
  cmd->add_option("--masses-a", o->a.massesFile,
                  "other masses for A from a file: one \"ATOM ISOTOPE\" or \"ATOM MASS\" per line")
      ->type_name("FILE");
  cmd->add_option("--masses-b", o->b.massesFile, "the same for B")->type_name("FILE");
  cmd->add_option("--masses", o->masses, "the same as --masses-b")->type_name("FILE");
  cmd->add_flag("--match-atoms", o->matchAtoms,
                "match the atoms by element and distance even when both files list the same "
                "elements in the same order");
  cmd->add_option("--size", o->size, "figure size in pixels (default 900x800)")->type_name("WxH");
  cmd->footer(
      "\nBoth files must hold the same molecule: the same atoms, in the same order or in any\n"
      "order (then matched by element and distance). B is laid onto A by the rotation and\n"
      "translation of least RMSD (Kabsch, unweighted). Each mode becomes q = sqrt(m) d per atom,\n"
      "d its Cartesian displacements as the file gives them and m the atom's mass in u (each\n"
      "file's own, or those --isotope-a/-b give), normalised to length 1; B's vectors are turned\n"
      "with B. The overlap of two modes is |qA . qB| (a mode's sign is arbitrary), and the\n"
      "modes are paired one to one so that the summed overlap is largest (Hungarian method);\n"
      "when the mode counts differ the modes left over are listed last. The table gives mode\n"
      "and frequency of A, mode and frequency of B, their difference B - A (cm-1) and the\n"
      "overlap; pairs under 0.8 are marked \"*\" (circled in the heat map). Exit status 1 for\n"
      "an error, 2 for bad usage.\n");
  return {cmd, [o, cmd]() -> int {
            // These defaults are overwritten by check() whenever --size parses.
            int width = 900, height = 800;
            if (const std::string bad = check(*o, width, height); !bad.empty())
              return UsageError(*cmd, bad);
            return run(*o, width, height);
          }};
}

}  // namespace nmv
