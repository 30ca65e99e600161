// Reading speed (MB/s) of the ORCA and Molden readers beside the Gaussian 09 reader, on the same
// molecules: the real outputs of the corpus (divinylbenzene in ORCA 5 and Gaussian 09, CP2K's
// benzene in Molden) and synthetic listings of a 300-atom molecule written here in each layout.
// The VASP reader runs on the corpus's silicon OUTCAR and on a 300-atom OUTCAR written here.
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

// A VASP OUTCAR of IBRION = 5: the POTCAR sections and the run's parameters, electronic steps
// that the reader passes over, and the 3N eigenvector blocks of the dynamical matrix.
std::string writeVasp() {
  const std::string path = (workDir() / "synthetic_OUTCAR").string();
  if (fs::exists(path)) return path;
  const int modes = 3 * kAtoms;
  std::string s = " vasp.5.4.4.18Apr17-6-g9f103f2a35 (build Aug 15 2017 16:28:19) complex\n\n";
  const char* titel[3] = {"PAW_PBE O 08Apr2002", "PAW_PBE C 08Apr2002", "PAW_PBE H 15Jun2001"};
  const char* vrhfin[3] = {"O: s2p4", "C: s2p2", "H: ultrasoft test"};
  const double mass[3] = {16.0, 12.011, 1.0};
  for (int t = 0; t < 3; ++t)
    s += std::string(" POTCAR:    ") + titel[t] + "\n   VRHFIN =" + vrhfin[t] +
         "\n   TITEL  = " + titel[t] +
         fmt("\n   POMASS = %8.3f; ZVAL   =    4.000    mass\n", mass[t]);
  s += fmt("   number of dos      NEDOS =    301   number of ions     NIONS = %6.0f\n", kAtoms);
  s += fmt("   ions per type =              %5.0f%5.0f%5.0f\n", kAtoms / 3, kAtoms / 3, kAtoms / 3);
  s += "   IBRION =      5    ionic relax: 0-MD 1-quasi-New 2-CG\n";
  s += "  Mass of Ions in am\n   POMASS =  16.00 12.01  1.00\n";
  for (int step = 0; step < 60000; ++step)
    s += fmt("RMM:  %3.0f    -0.108499574%.0f+02   -0.1234E-05   -0.4567E-08   448   0.123E-03\n",
             step % 40, step % 10);
  s += fmt("   Degrees of freedom DOF   = %12.0f\n", modes);
  s += " Eigenvectors and eigenvalues of the dynamical matrix\n"
       " ----------------------------------------------------\n \n";
  // Ions by type: the first third O, then C, then H, as "ions per type" says.
  for (int k = 1; k <= modes; ++k) {
    const double f = freq(modes + 1 - k);
    s += " \n" + fmt("%4.0f f  =", k) +
         fmt("%12.6f THz %12.6f 2PiTHz", f / 33.35641, f / 33.35641 * 6.2831853) +
         fmt("%12.6f cm-1 %12.6f meV\n", f, f / 8.0655);
    s += "             X         Y         Z           dx          dy          dz\n";
    for (int i = 1; i <= kAtoms; ++i)
      s += fmt("    %10.6f%10.6f%10.6f", coord(i, 1) + 5, coord(i, 2) + 5, coord(i, 3) + 5) +
           fmt(" %12.6f%12.6f%12.6f  \n", disp(k, 3 * i - 2), disp(k, 3 * i - 1), disp(k, 3 * i));
  }
  s += " \n\n\n----------------------------------------------------------------------------\n";
  std::ofstream(path) << s;
  return path;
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
void BM_Orca_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadOrca, writeOrca());
}
void BM_Molden_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadMolden, writeMolden());
}
void BM_Gaussian09_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadGaussian09, writeGaussian09());
}
void BM_Vasp_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadVasp, corpus("vasp544_Si_ibrion7.OUTCAR"));
}
void BM_Vasp_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadVasp, writeVasp());
}

BENCHMARK(BM_Orca_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gaussian09_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Molden_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Orca_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Gaussian09_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Molden_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Vasp_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vasp_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
