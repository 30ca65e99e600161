// `nmv info FILE [--format NAME] [--json]`.
#include "app/info_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/batch_load.h"
#include "model/number_text.h"
#include "readers/format_table.h"
#include "spectra/raman_intensity.h"
#include "vibrations/band_character.h"
#include "vibrations/kinetic_energy.h"

namespace nmv {

namespace {

// The contributions of at least kShownPercent, largest first: what `nmv info` prints the three
// largest of. The many coordinates a large molecule's mode barely moves are left out.
nlohmann::json bandCharacterJson(const std::vector<BandContribution>& contributions) {
  nlohmann::json list = nlohmann::json::array();
  for (const BandContribution& b : contributions)
    list.push_back({{"label", b.label},
                    {"kind", InternalKindName(b.kind)},
                    {"atoms", b.atoms},
                    {"percent", b.percent}});
  return list;
}

// The ratio of a mode with a Raman activity; null for the others, whose ratio is noise.
nlohmann::json depolarisation(const MoleculeModel& m, int mode) {
  const auto ratio = DepolarisationOf(m, mode);
  return ratio ? nlohmann::json(*ratio) : nlohmann::json(nullptr);
}

// Each atom's share of the mode's kinetic energy in atom order, in percent of the largest
// share (100), as the plot window's table (key e) shows them; null when an atom's mass is not
// known.
nlohmann::json kineticEnergies(const MoleculeModel& m, int mode) {
  std::vector<float> percent(static_cast<std::size_t>(std::max(0, m.AtomCount)), 0.0f);
  try {
    for (const KineticEnergyEntry& e : RelativeKineticEnergies(m, mode))
      if (e.atom >= 1 && e.atom <= m.AtomCount)
        percent[static_cast<std::size_t>(e.atom - 1)] = e.percent;
  } catch (const std::exception&) {
    return nullptr;
  }
  return percent;
}

nlohmann::json modelJson(const MoleculeModel& m, const std::string& format) {
  using nlohmann::json;
  json j;
  j["format"] = format;
  j["atom_count"] = m.AtomCount;
  j["mode_count"] = m.ModeCount;
  // What new masses can be applied to (--isotope): the second derivatives the file holds.
  j["hessian"] = !m.Hessian.empty();
  // Whether only the translations are rigid motions (a crystal's cell), and what showed it.
  j["periodic"] = {{"periodic", m.Periodic}, {"basis", m.PeriodicBasis}};
  j["dipole_derivatives"] = !m.DipoleDerivatives.empty();
  j["polarizability_derivatives"] = !m.PolarizabilityDerivatives.empty();
  j["geom_centre"] = {m.GeomCentre[1], m.GeomCentre[2], m.GeomCentre[3]};
  json atoms = json::array();
  for (int i = 1; i <= m.AtomCount; ++i)
    atoms.push_back({{"symbol", m.AtomSymbol[i]},
                     {"type", m.AtomType[i]},
                     {"x", m.Coords[i][1]},
                     {"y", m.Coords[i][2]},
                     {"z", m.Coords[i][3]},
                     {"charge", m.AtomCharge[i]},
                     {"mass", m.AtomMass[i]}});
  j["atoms"] = std::move(atoms);
  json modes = json::array();
  json disp = json::array();
  const auto coords = MakeInternalCoordinates(m);
  for (int k = 1; k <= m.ModeCount; ++k) {
    json cols = json::array();
    for (int c = 1; c <= 9; ++c) cols.push_back(m.SpectraCols[k][c]);
    auto vec = [](const vector& v) { return json::array({v[1], v[2], v[3]}); };
    modes.push_back(
        {{"freq", m.Freq[k]},
         {"el_dipole", vec(m.ElDipole[k])},
         {"mag_dipole", vec(m.MagDipole[k])},
         {"dip_strength", m.DipStrength[k]},
         {"rot_strength", m.RotStrength[k]},
         {"ir_intensity", m.IrIntensity[k]},
         {"raman_activity", m.RamanActivity[k]},
         {"depol_ratio", depolarisation(m, k)},
         {"rot_strength_read", m.RotStrengthRead[k]},
         {"spectra_cols", std::move(cols)},
         {"band_character", bandCharacterJson(BandCharacter(m, coords, k, kShownPercent))},
         {"kinetic_energy", kineticEnergies(m, k)}});
    json d = json::array();
    for (int r = 1; r <= m.CoordCount; ++r) d.push_back(m.CartDisp[r][k]);
    disp.push_back(std::move(d));
  }
  j["modes"] = std::move(modes);
  j["cart_disp"] = std::move(disp);
  // One unit per field whatever the format; an unknown value (a file that does not give it, or
  // an overflowed field) is null.
  j["units"] = {
      {"freq", "cm-1"},
      {"el_dipole", "D"},
      {"mag_dipole", "D"},
      {"dip_strength", "D^2"},
      {"rot_strength", "D^2"},
      {"ir_intensity", "km/mol"},
      {"raman_activity", "A^4/amu"},
      {"depol_ratio", "1; null for a mode without Raman activity"},
      {"rot_strength_read", "1E-44 esu^2 cm^2"},
      {"spectra_cols", "as printed"},
      {"cart_disp", "as printed"},
      {"band_character",
       "percent of the mode's kinetic energy carried by each internal coordinate; "
       "shares below 0.5 left out"},
      {"kinetic_energy", "percent of the largest atom's share of the mode's kinetic energy"}};
  return j;
}

// A strength in 16 characters; an unknown one (an overflowed field of the file) as "NaN", the
// text file.tab writes for it.
std::string strengthText(float v) {
  return PadLeft(IsUnknownValue(v) ? "NaN" : ExponentText(static_cast<double>(v), 6), 16);
}

void printSummary(const MoleculeModel& m, const std::string& format) {
  std::string out = "format: " + format + "\natoms:  " + std::to_string(m.AtomCount) +
                    "\nmodes:  " + std::to_string(m.ModeCount) + "\nhessian: " +
                    (m.Hessian.empty() ? "no" : "yes (--isotope can give other masses)") +
                    "\nperiodic: " + (m.Periodic ? "yes" : "no") +
                    (m.PeriodicBasis.empty() ? "" : " (" + m.PeriodicBasis + ")") + "\n\n";
  out += PadLeft("mode", 6) + " " + PadLeft("freq/cm-1", 14) + " " + PadLeft("dip.strength", 16) +
         " " + PadLeft("rot.strength", 16) + "  band character\n";
  const std::vector<std::string> character = BandCharacterTexts(m);
  for (int k = 1; k <= m.ModeCount; ++k)
    out += PadLeft(std::to_string(k), 6) + " " +
           PadLeft(FixedText(static_cast<double>(m.Freq[k]), 2), 14) + " " +
           strengthText(m.DipStrength[k]) + " " + strengthText(m.RotStrength[k]) +
           (character[static_cast<std::size_t>(k)].empty() ? "" : "  ") +
           character[static_cast<std::size_t>(k)] + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
}

}  // namespace

BatchCommand AddInfoCommand(CLI::App& nmv) {
  struct Options {
    BatchLoadRequest req;
    std::string format;
    bool json = false;
  };
  auto o = std::make_shared<Options>();
  CLI::App* cmd = nmv.add_subcommand("info", "load a file and print what was read");
  cmd->footer(
      "\nLoads FILE as File > Load does (side files go to the current folder) and prints the\n"
      "format, the atoms, the modes and one row per mode. Without --format the format is\n"
      "recognised from the content. Exit status 1 for a load error or no atoms, 2 for bad\n"
      "usage.\n");
  cmd->add_option("FILE", o->req.file, "the calculation to load")->type_name("");
  AddBatchLoadOptions(*cmd, o->req, o->format);
  cmd->add_flag("--json", o->json, "print the whole model as JSON");
  return {cmd, [o, cmd]() -> int {
            if (o->req.file.empty()) return UsageError(*cmd, "no input file");
            if (const std::string bad = ResolveBatchFormat(o->format, o->req); !bad.empty())
              return UsageError(*cmd, bad);
            BatchLoadResult loaded;
            if (!LoadForBatch(o->req, loaded)) return 1;
            const std::string name = FormatOf(loaded.format).batchName;
            if (o->json)
              std::cout << modelJson(loaded.model, name).dump(1) << "\n";
            else
              printSummary(loaded.model, name);
            return 0;
          }};
}

}  // namespace nmv
