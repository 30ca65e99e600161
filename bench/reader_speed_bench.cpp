// Reading speed (MB/s) of the ORCA, Molden and phonopy readers beside the Gaussian 09 reader, on
// the same molecules: the real outputs of the corpus (divinylbenzene in ORCA 5 and Gaussian 09,
// CP2K's benzene in Molden, benzonitrile in phonopy) and synthetic listings of a 300-atom
// molecule written here in each layout; and a large phonopy mesh.yaml, with its peak memory.
// The reader alone runs, without the post-load steps.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// A phonopy mesh.yaml of `atoms` atoms in a cubic box with `qpoints` wave vectors, each with
// every band's eigenvector, written line by line (the large files are never held whole).
void writePhonopyMesh(const std::string& path, int atoms, int qpoints) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  const double box = 30.0;
  std::fprintf(f, "mesh: [ %d, 1, 1 ]\nnqpoint: %d\nreciprocal_lattice:\n", qpoints, qpoints);
  std::fprintf(f, "- [ %12.8f, 0.00000000, 0.00000000 ] # a*\n", 1 / box);
  std::fprintf(f, "- [ 0.00000000, %12.8f, 0.00000000 ] # b*\n", 1 / box);
  std::fprintf(f, "- [ 0.00000000, 0.00000000, %12.8f ] # c*\n", 1 / box);
  std::fprintf(f, "natom: %6d\nlattice:\n", atoms);
  std::fprintf(f, "- [ %21.15f, %21.15f, %21.15f ] # a\n", box, 0.0, 0.0);
  std::fprintf(f, "- [ %21.15f, %21.15f, %21.15f ] # b\n", 0.0, box, 0.0);
  std::fprintf(f, "- [ %21.15f, %21.15f, %21.15f ] # c\n", 0.0, 0.0, box);
  std::fprintf(f, "points:\n");
  for (int i = 1; i <= atoms; ++i)
    std::fprintf(f,
                 "- symbol: %-2s # %d\n  coordinates: [ %18.15f, %18.15f, %18.15f ]\n"
                 "  mass: %f\n",
                 symbol(i), i, 0.5 + coord(i, 1) / box, 0.5 + coord(i, 2) / box,
                 0.5 + coord(i, 3) / box,
                 element(i) == 8   ? 15.9994
                 : element(i) == 6 ? 12.0107
                                   : 1.00794);
  std::fprintf(f, "phonon:\n");
  for (int q = 0; q < qpoints; ++q) {
    std::fprintf(f, "- q-position: [ %12.7f, %12.7f, %12.7f ]\n  weight: 1\n  band:\n",
                 q / static_cast<double>(qpoints), 0.0, 0.0);
    for (int k = 1; k <= 3 * atoms; ++k) {
      std::fprintf(f, "  - # %d\n    frequency: %17.10f\n    eigenvector:\n", k,
                   freq(k) / 33.35641 + 0.001 * q);
      for (int i = 0; i < atoms; ++i) {
        std::fprintf(f, "    - # atom %d\n", i + 1);
        for (int a = 1; a <= 3; ++a)
          std::fprintf(f, "      - [ %17.14f, %17.14f ]\n", disp(k, 3 * i + a) / 10,
                       q == 0 ? 0.0 : disp(k + q, 3 * i + a) / 20);
      }
    }
  }
  std::fclose(f);
}

std::string writePhonopy() {
  const std::string path = (workDir() / "synthetic_mesh.yaml").string();
  if (!fs::exists(path)) writePhonopyMesh(path, kAtoms, 1);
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
void BM_Phonopy_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadPhonopy, corpus("phonopy_benzonitrile_mesh.yaml"));
}
void BM_Phonopy_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadPhonopy, writePhonopy());
}

// A large mesh.yaml of 100 atoms read for its last wave vector, so the whole file is scanned:
// time, and the peak resident memory of the process (which holds one wave vector, not the
// file). The size in MB is NMV_BENCH_MESH_MB (default 40, 8 wave vectors); the 500 MB case:
//   NMV_BENCH_MESH_MB=500 nmv_reader_speed_bench --benchmark_filter=Phonopy_LargeMesh
// The file is written once into the temp folder and kept for later runs.
void BM_Phonopy_LargeMesh(benchmark::State& state) {
  const char* env = std::getenv("NMV_BENCH_MESH_MB");
  const int mb = env ? std::atoi(env) : 40;
  constexpr int kMeshAtoms = 100;
  constexpr double kBytesPerWaveVector = 4.9e6;  // 100 atoms, 300 bands, as written above
  const int qpoints = std::max(1, static_cast<int>(mb * 1e6 / kBytesPerWaveVector + 0.5));
  const std::string path =
      (workDir() / ("synthetic_mesh_" + std::to_string(qpoints) + "q.yaml")).string();
  if (!fs::exists(path)) writePhonopyMesh(path, kMeshAtoms, qpoints);
  const auto bytes = static_cast<int64_t>(fs::file_size(path));
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    nmv::MoleculeModel model;
    nmv::TForm2State form;
    nmv::TspectraformState spectra;
    nmv::CollectingDialog user;
    user.answers = {std::to_string(qpoints)};
    nmv::LoadContext ctx(model, form, spectra, user, path, workDir().string());
    nmv::TextInput in(path, ctx.pending);
    nmv::ReadPhonopy(in, ctx);
    in.Close();
    if (model.ModeCount != 3 * kMeshAtoms) state.SkipWithError("no modes read");
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_RSS_MB"] = static_cast<double>(after.ru_maxrss) / 1024;
  state.counters["RSS_before_MB"] = static_cast<double>(before.ru_maxrss) / 1024;
}

BENCHMARK(BM_Orca_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gaussian09_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Molden_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Orca_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Gaussian09_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Molden_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Phonopy_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phonopy_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Phonopy_LargeMesh)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
