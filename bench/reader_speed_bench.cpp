// Reading speed (MB/s) of the ORCA, Molden and Turbomole readers beside the Gaussian 09 reader, on
// the same molecules: the real outputs of the corpus (divinylbenzene in ORCA 5 and Gaussian 09,
// CP2K's benzene in Molden, a Turbomole 7.2 run folder and its aoforce log) and synthetic listings
// of a 300-atom molecule written here in each layout.
// The reader alone runs, without the post-load steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "readers/load_context.h"
#include "readers/readers.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "nmv_reader_speed";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string corpus(const char* name) {
  return std::string(NMV_CORPUS_DIR) + "/" + name;
}

void readOnce(nmv::ReaderFunction read, const std::string& path, benchmark::State& state) {
  nmv::MoleculeModel model;
  nmv::TForm2State form;
  nmv::TspectraformState spectra;
  nmv::CollectingDialog user;
  nmv::LoadContext ctx(model, form, spectra, user, path, workDir().string());
  nmv::TextInput in(path, ctx.pending);
  read(in, ctx);
  in.Close();
  if (model.ModeCount < 1) state.SkipWithError("no modes read");
  benchmark::DoNotOptimize(model.CartDisp[1][1]);
}

void runReader(benchmark::State& state, nmv::ReaderFunction read, const std::string& path) {
  if (!fs::exists(path)) {
    state.SkipWithError(("missing " + path).c_str());
    return;
  }
  const auto bytes = static_cast<int64_t>(fs::file_size(path));
  for (auto _ : state) readOnce(read, path, state);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// ---- Synthetic listings of one molecule in the three layouts ----------------------------------

constexpr int kAtoms = 300;

double coord(int i, int a) {
  return 1.5 * std::sin(0.7 * i + 1.3 * a) + 0.05 * i * (a == 1);
}
double disp(int k, int r) {
  return 0.3 * std::sin(0.37 * k + 0.11 * r);
}
double freq(int k) {
  return 20.0 + 3.7 * k;
}
int element(int i) {
  return i % 3 == 0 ? 8 : (i % 3 == 1 ? 6 : 1);
}
const char* symbol(int i) {
  return element(i) == 8 ? "O" : (element(i) == 6 ? "C" : "H");
}

std::string fmt(const char* f, double a, double b = 0, double c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

std::string writeOrca() {
  const std::string path = (workDir() / "synthetic_orca.out").string();
  if (fs::exists(path)) return path;
  const int n3 = 3 * kAtoms;
  std::string s = "                                 * O   R   C   A *\n\n";
  s += "---------------------------------\nCARTESIAN COORDINATES (ANGSTROEM)\n"
       "---------------------------------\n";
  for (int i = 1; i <= kAtoms; ++i)
    s += std::string("  ") + symbol(i) +
         fmt("  %12.6f%12.6f%12.6f\n", coord(i, 1), coord(i, 2), coord(i, 3));
  s += "\n-----------------------\nVIBRATIONAL FREQUENCIES\n-----------------------\n\n"
       "Scaling factor for frequencies =  1.000000000 (already applied!)\n\n";
  for (int j = 0; j < n3; ++j) s += fmt("  %4.0f:  %11.2f cm**-1\n", j, j < 6 ? 0.0 : freq(j - 5));
  s += "\n\n------------\nNORMAL MODES\n------------\n\n";
  for (int start = 0; start < n3; start += 6) {
    s += "         ";
    for (int j = start; j < start + 6 && j < n3; ++j) s += fmt("%11.0f", j);
    s += "\n";
    for (int r = 0; r < n3; ++r) {
      s += fmt("  %5.0f  ", r);
      for (int j = start; j < start + 6 && j < n3; ++j)
        s += fmt("%11.6f", j < 6 ? 0.0 : disp(j - 5, r + 1));
      s += "\n";
    }
  }
  s += "\n\n-----------\nIR SPECTRUM\n-----------\n\n"
       " Mode   freq       eps      Int      T**2         TX        TY        TZ\n"
       "       cm**-1   L/(mol*cm) km/mol    a.u.\n"
       "----------------------------------------------------------------------------\n";
  for (int j = 6; j < n3; ++j)
    s += fmt("  %3.0f:", j) + fmt("  %8.2f   0.001000  %7.2f  0.000100", freq(j - 5), 1.0 + j % 7) +
         fmt("  ( %9.6f %9.6f %9.6f)\n", 0.01, -0.02, 0.003);
  s += "\n";
  std::ofstream(path) << s;
  return path;
}

std::string writeMolden() {
  const std::string path = (workDir() / "synthetic.molden").string();
  if (fs::exists(path)) return path;
  const int modes = 3 * kAtoms - 6;
  std::string s = "[Molden Format]\n[FREQ]\n";
  for (int k = 1; k <= modes; ++k) s += fmt("  %12.6f\n", freq(k));
  s += "[FR-COORD]\n";
  for (int i = 1; i <= kAtoms; ++i)
    s += std::string(" ") + symbol(i) +
         fmt(" %14.6f %14.6f %14.6f\n", coord(i, 1) / 0.529177, coord(i, 2) / 0.529177,
             coord(i, 3) / 0.529177);
  s += "[FR-NORM-COORD]\n";
  for (int k = 1; k <= modes; ++k) {
    s += fmt(" vibration %6.0f\n", k);
    for (int i = 0; i < kAtoms; ++i)
      s += fmt("  %12.6f %12.6f %12.6f\n", disp(k, 3 * i + 1), disp(k, 3 * i + 2),
               disp(k, 3 * i + 3));
  }
  s += "[INT]\n";
  for (int k = 1; k <= modes; ++k) s += fmt("  %12.6f\n", 1.0 + k % 7);
  std::ofstream(path) << s;
  return path;
}

std::string writeGaussian09() {
  const std::string path = (workDir() / "synthetic_g09.log").string();
  if (fs::exists(path)) return path;
  const int modes = 3 * kAtoms - 6;
  std::string s = " This is part of the Gaussian(R) 09 program.\n";
  s += "                         Standard orientation:\n"
       " ---------------------------------------------------------------------\n"
       " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
       " Number     Number       Type             X           Y           Z\n"
       " ---------------------------------------------------------------------\n";
  for (int i = 1; i <= kAtoms; ++i)
    s += fmt(" %6.0f %10.0f", i, element(i)) + "           0    " +
         fmt("%12.6f%12.6f%12.6f\n", coord(i, 1), coord(i, 2), coord(i, 3));
  s += " ---------------------------------------------------------------------\n";
  s += " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n\n";
  for (int p = 1; p <= modes; p += 3) {
    const int q = std::min(p + 2, modes);
    std::string idx = "                   ", sym = "                     ", fr = " Frequencies --",
                ir = " IR Inten    --";
    for (int k = p; k <= q; ++k) {
      idx += fmt("%4.0f                   ", k);
      sym += "A                      ";
      fr += fmt("%11.4f            ", freq(k));
      ir += fmt("%11.4f            ", 1.0 + k % 7);
    }
    s += idx + "\n" + sym + "\n" + fr + "\n Red. masses --\n Frc consts  --\n" + ir + "\n";
    s += "  Atom  AN      X      Y      Z        X      Y      Z        X      Y      Z\n";
    for (int i = 1; i <= kAtoms; ++i) {
      s += fmt("%6.0f%4.0f  ", i, element(i));
      for (int k = p; k <= q; ++k)
        s += fmt("%7.2f%7.2f%7.2f  ", disp(k, 3 * i - 2), disp(k, 3 * i - 1), disp(k, 3 * i));
      s += "\n";
    }
  }
  std::ofstream(path) << s;
  return path;
}

// Turbomole 5 layout: every group inline in control, the normal modes 3N x 3N.
std::string writeTurbomole() {
  const std::string path = (workDir() / "synthetic_turbomole.control").string();
  if (fs::exists(path)) return path;
  const int n3 = 3 * kAtoms;
  std::string s = "$title\nsynthetic\n$coord\n";
  for (int i = 1; i <= kAtoms; ++i)
    s += fmt("%22.14f%22.14f%22.14f", coord(i, 1) / 0.529177, coord(i, 2) / 0.529177,
             coord(i, 3) / 0.529177) +
         "      " + symbol(i) + "\n";
  s += "$vibrational spectrum\n#  mode     symmetry     wave number   IR intensity    selection "
       "rules\n";
  for (int j = 1; j <= n3; ++j)
    s += j <= 6 ? fmt("%6.0f                        0.00         0.00000        -       -\n", j)
                : fmt("%6.0f        a     %16.2f%16.5f       YES     YES\n", j, freq(j - 6),
                      1.0 + j % 7);
  s += "$vibrational normal modes\n";
  for (int r = 1; r <= n3; ++r)
    for (int c = 1; c <= n3; c += 5) {
      s += fmt("%3.0f %3.0f", r, (c - 1) / 5 + 1);
      for (int j = c; j < c + 5 && j <= n3; ++j) s += fmt("%15.10f", j <= 6 ? 0.0 : disp(j - 6, r));
      s += "\n";
    }
  s += "$end\n";
  std::ofstream(path) << s;
  return path;
}

// A run folder: the reader gets an empty input named after the folder and opens what it needs;
// the bytes are those of the files it reads.
void runTurbomoleFolder(benchmark::State& state, const std::string& folder) {
  if (!fs::is_directory(folder)) {
    state.SkipWithError(("missing " + folder).c_str());
    return;
  }
  int64_t bytes = 0;
  for (const char* f : {"control", "coord", "vibspectrum", "vib_normal_modes", "hessian"})
    bytes += static_cast<int64_t>(fs::file_size(fs::path(folder) / f));
  for (auto _ : state) {
    nmv::MoleculeModel model;
    nmv::TForm2State form;
    nmv::TspectraformState spectra;
    nmv::CollectingDialog user;
    nmv::LoadContext ctx(model, form, spectra, user, folder, workDir().string());
    nmv::TextInput in = nmv::TextInput::FromString("", folder, ctx.pending);
    nmv::ReadTurbomole(in, ctx);
    if (model.ModeCount < 1) state.SkipWithError("no modes read");
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Orca_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadOrca, corpus("orca50_dvb_raman.out"));
}
void BM_Gaussian09_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadGaussian09, corpus("g09_dvb_raman.out"));
}
void BM_Molden_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadMolden, corpus("molden_cp2k_c6h6_vibrations.mol"));
}
void BM_Turbomole_Corpus(benchmark::State& s) {
  runTurbomoleFolder(s, corpus("turbomole72_aoforce"));
}
void BM_Turbomole_CorpusLog(benchmark::State& s) {
  runReader(s, &nmv::ReadTurbomole, corpus("turbomole72_aoforce/vib.out"));
}
void BM_Turbomole_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadTurbomole, writeTurbomole());
}
void BM_Orca_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadOrca, writeOrca());
}
void BM_Molden_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadMolden, writeMolden());
}
void BM_Gaussian09_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadGaussian09, writeGaussian09());
}

BENCHMARK(BM_Orca_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gaussian09_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Molden_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Orca_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Gaussian09_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Molden_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Turbomole_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turbomole_CorpusLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turbomole_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
