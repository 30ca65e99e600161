// Reading speed (MB/s) of the newer readers beside the Gaussian 09 reader, on the same
// molecules: the real outputs of the corpus (divinylbenzene in ORCA 5, Q-Chem 5.4, Gaussian 09,
// a Gaussian 16 checkpoint and NWChem 7, CP2K's benzene in Molden, a Turbomole 7.2 run folder and
// its aoforce log, VASP's silicon OUTCAR, benzonitrile in phonopy) and synthetic listings of a
// 300-atom molecule written here in each layout; and a large phonopy mesh.yaml, with its peak
// memory. The reader alone runs, without the post-load steps.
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

// Built once on first call through a function-local static, then reused. Every synthetic file and
// every LoadContext work folder sits in this one temp folder. The folder is never cleared, so
// files written by an earlier run stay there and the writers below return them as they are.
const fs::path& workDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "nmv_reader_speed";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Joins the build-time NMV_CORPUS_DIR macro with the file name and does not check that the file
// exists. runReader and runTurbomoleFolder do that check, and skip the benchmark when the file or
// folder is absent.
std::string corpus(const char* name) {
  return std::string(NMV_CORPUS_DIR) + "/" + name;
}

// One timed read. The model, states and context are all locals, so each iteration starts from an
// empty model and its construction cost is counted too. Only the reader function runs; no
// post-load steps follow it.
void readOnce(nmv::ReaderFunction read, const std::string& path, benchmark::State& state) {
  nmv::MoleculeModel model;
  nmv::TForm2State form;
  nmv::TspectraformState spectra;
  nmv::CollectingDialog user;
  nmv::LoadContext ctx(model, spectra, path, workDir().string());
  // The input shares the context's pending member, so the reader and the input see the same
  // object.
  nmv::TextInput in(path, ctx.pending);
  read(in, ctx);
  in.Close();
  // A read that yields no mode makes the benchmark report an error instead of a speed, and Google
  // Benchmark stops the timing loop at its next check.
  if (model.ModeCount < 1) state.SkipWithError("no modes read");
  // Reading one stored displacement keeps the model's result observable, so the compiler cannot
  // drop the read as dead code.
  benchmark::DoNotOptimize(model.CartDisp[1][1]);
}

// Reports throughput. SetBytesProcessed gets the file size times the iteration count, and the
// library divides that by the measured time. For example, a 2,000,000-byte file read 100 times
// counts as 200 MB over the total time.
void runReader(benchmark::State& state, nmv::ReaderFunction read, const std::string& path) {
  if (!fs::exists(path)) {
    state.SkipWithError(("missing " + path).c_str());
    return;
  }
  // The size is taken once, outside the timed loop, so the stat call is not measured.
  const auto bytes = static_cast<int64_t>(fs::file_size(path));
  for (auto _ : state) readOnce(read, path, state);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// ---- Synthetic listings of one molecule in the three layouts ----------------------------------

constexpr int kAtoms = 300;

// A repeatable made-up geometry. i is the atom index and a is the axis, 1 to 3. Only axis 1 gets
// the extra 0.05*i term, which spreads the atoms along it. For example, coord(1,1) =
// 1.5*sin(2.0)+0.05 ≈ 1.414, and atom 100 gains 5.0 on that axis.
double coord(int i, int a) {
  return 1.5 * std::sin(0.7 * i + 1.3 * a) + 0.05 * i * (a == 1);
}
// The displacement of row r (1 to 3N) in mode k. It always lies within ±0.3. Every layout calls
// this same function, so all the synthetic files carry the same numbers.
double disp(int k, int r) {
  return 0.3 * std::sin(0.37 * k + 0.11 * r);
}
// Rises linearly with k: k=1 gives 23.7, and k=894 gives 3327.8.
double freq(int k) {
  return 20.0 + 3.7 * k;
}
// Cycles by i mod 3: i=1 gives 6, i=2 gives 1, i=3 gives 8. The 300 atoms therefore hold 100 of
// each element.
int element(int i) {
  return i % 3 == 0 ? 8 : (i % 3 == 1 ? 6 : 1);
}
// Maps element() to its symbol, so the symbols and atomic numbers in every layout agree.
const char* symbol(int i) {
  return element(i) == 8 ? "O" : (element(i) == 6 ? "C" : "H");
}

// Every argument is passed as a double, which is why integer indices and counts are printed with
// %N.0f formats. printf ignores unused trailing arguments. Output longer than 127 characters is
// cut off at the buffer size.
std::string fmt(const char* f, double a, double b = 0, double c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

// Builds the whole listing as one string and writes it at the end. It returns at once if the file
// already exists, so changing this writer has no effect until the cached file is deleted. It
// writes 900 modes, and the first six are zero.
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
  // The index j is 0-based. j<6 prints 0.0, and j=6 prints freq(1)=23.7, so the nonzero modes
  // start at the seventh entry.
  for (int j = 0; j < n3; ++j) s += fmt("  %4.0f:  %11.2f cm**-1\n", j, j < 6 ? 0.0 : freq(j - 5));
  s += "\n\n------------\nNORMAL MODES\n------------\n\n";
  // The mode matrix is printed in column blocks of six, 150 blocks for 900 modes. Each block
  // repeats all 900 rows, one per Cartesian coordinate.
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
  // The IR table starts at j=6 and lists only the nonzero modes. Intensities cycle from 1 to 7
  // through 1.0 + j % 7.
  for (int j = 6; j < n3; ++j)
    s += fmt("  %3.0f:", j) + fmt("  %8.2f   0.001000  %7.2f  0.000100", freq(j - 5), 1.0 + j % 7) +
         fmt("  ( %9.6f %9.6f %9.6f)\n", 0.01, -0.02, 0.003);
  s += "\n";
  std::ofstream(path) << s;
  return path;
}

// Lists only the 894 nonzero modes. Coordinates are the same geometry divided by 0.529177. Each
// vibration block holds one row of three values per atom.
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

// Modes come in groups of three columns, as in a Q-Chem vibrational analysis. The header lines for
// a group are built side by side and then emitted one after another.
std::string writeQChem() {
  const std::string path = (workDir() / "synthetic_qchem.out").string();
  if (fs::exists(path)) return path;
  const int modes = 3 * kAtoms - 6;
  std::string s = "                  Welcome to Q-Chem\n";
  s += " ----------------------------------------------------------------\n"
       "             Standard Nuclear Orientation (Angstroms)\n"
       "    I     Atom           X                Y                Z\n"
       " ----------------------------------------------------------------\n";
  for (int i = 1; i <= kAtoms; ++i)
    s += fmt("%5.0f      ", i) + symbol(i) + " " +
         fmt("%18.10f%17.10f%17.10f\n", coord(i, 1), coord(i, 2), coord(i, 3));
  s += " ----------------------------------------------------------------\n\n";
  s += " **********************************************************************\n"
       " **                       VIBRATIONAL ANALYSIS                       **\n"
       " **********************************************************************\n\n";
  for (int p = 1; p <= modes; p += 3) {
    // Clamps the last group to the final mode. With 300 atoms, 894 is divisible by 3, so every
    // group is full.
    const int q = std::min(p + 2, modes);
    std::string mode = " Mode:", fr = " Frequency:", fc = " Force Cnst:", rm = " Red. Mass:",
                ia = " IR Active:", ir = " IR Intens:", ra = " Raman Active:", xyz = "     ",
                td = " TransDip ";
    for (int k = p; k <= q; ++k) {
      // The first column of each header line uses a different width from the later ones, so the
      // later columns line up at a steady 23-character pitch.
      mode += fmt(k == p ? "%18.0f" : "%23.0f", k);
      fr += fmt(k == p ? "%13.2f" : "%23.2f", freq(k));
      fc += fmt(k == p ? "%12.4f" : "%23.4f", 0.5);
      rm += fmt(k == p ? "%13.4f" : "%23.4f", 1.2);
      ia += k == p ? "          YES" : "                    YES";
      ir += fmt(k == p ? "%13.3f" : "%23.3f", 1.0 + k % 7);
      ra += k == p ? "       NO " : "                    NO ";
      xyz += "          X      Y      Z";
      td += fmt("%7.3f%7.3f%7.3f  ", 0.01, -0.02, 0.003);
    }
    s += mode + "\n" + fr + "\n" + fc + "\n" + rm + "\n" + ia + "\n" + ir + "\n" + ra + "\n" + xyz +
         "\n";
    // One row per atom. Each row holds the three displacement triplets of the group's modes, which
    // are rows 3i-2, 3i-1 and 3i of disp.
    for (int i = 1; i <= kAtoms; ++i) {
      s += std::string(" ") + symbol(i) + "        ";
      for (int k = p; k <= q; ++k)
        s += fmt("%7.3f%7.3f%7.3f  ", disp(k, 3 * i - 2), disp(k, 3 * i - 1), disp(k, 3 * i));
      s += "\n";
    }
    s += td + "\n\n";
  }
  // Placed after the last mode block, where the listing ends.
  s += " STANDARD THERMODYNAMIC QUANTITIES AT   298.15 K  AND     1.00 ATM\n";
  std::ofstream(path) << s;
  return path;
}

// Three modes per block, 298 blocks in all. Each atom row carries its atomic number. Displacements
// are printed with two decimals only, so this file is narrower than the others for the same
// values.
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
    // The reduced-mass and force-constant lines carry labels but no values.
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

// A Gaussian 16 checkpoint as formchk writes it: the stored modes, and the Hessian and the
// dipole derivatives beside them (the reader passes over the Hessian when modes are stored).
std::string fchkHeader(const char* name, char type, std::size_t count) {
  // Pads the name to 40 columns, then adds the type letter and the count. For example, "Atomic
  // numbers" with 300 gives the name, padding, "I", then "N=" with 300 right-aligned in 12
  // columns.
  std::string s = name;
  s.resize(40, ' ');
  return s + "   " + type + "   N=" + fmt("%12.0f", static_cast<double>(count)) + "\n";
}

// value is any callable from an index to a number. Values are printed five per line in %16.8E. A
// line ends after every fifth value and after the last one: with count 7, newlines follow indices
// 4 and 6.
template <class Value>
void fchkArray(std::string& s, const char* name, std::size_t count, Value value) {
  s += fchkHeader(name, 'R', count);
  for (std::size_t i = 0; i < count; ++i) {
    s += fmt("%16.8E", value(i));
    if (i % 5 == 4 || i + 1 == count) s += "\n";
  }
}

// storedModes picks both the content and the file name, so the two variants are cached apart and
// never overwrite each other.
std::string writeFchk(bool storedModes = true) {
  const std::string path =
      (workDir() / (storedModes ? "synthetic.fchk" : "synthetic_hessian.fchk")).string();
  if (fs::exists(path)) return path;
  const std::size_t n3 = 3 * kAtoms, modes = n3 - 6;
  std::string s = "synthetic molecule\nFreq      RB3LYP     6-31G(d)\n";
  s += fmt("Number of atoms                            I     %12.0f\n", kAtoms);
  s += fchkHeader("Atomic numbers", 'I', kAtoms);
  // Atomic numbers go six per line, with a newline after the last one as well.
  for (int i = 1; i <= kAtoms; ++i)
    s += fmt("%12.0f", element(i)) + (i % 6 == 0 || i == kAtoms ? "\n" : "");
  // Index r maps to atom r/3+1 and axis r%3+1. For example, r=5 is atom 2, axis 3.
  fchkArray(s, "Current cartesian coordinates", n3, [](std::size_t r) {
    return coord(static_cast<int>(r / 3) + 1, static_cast<int>(r % 3) + 1) / 0.529177;
  });
  fchkArray(s, "Real atomic weights", kAtoms, [](std::size_t i) {
    const int e = element(static_cast<int>(i) + 1);
    return e == 8 ? 15.99491461 : (e == 6 ? 12.0 : 1.00782504);
  });
  // A packed triangle of 900*901/2 = 405,450 values, at 16 characters each. It makes up most of
  // the file's size in both variants.
  fchkArray(s, "Cartesian Force Constants", n3 * (n3 + 1) / 2,
            [](std::size_t t) { return 0.01 * std::sin(0.001 * static_cast<double>(t)); });
  fchkArray(s, "Dipole Derivatives", 3 * n3,
            [](std::size_t t) { return 0.1 * std::cos(0.3 * static_cast<double>(t)); });
  // The Hessian variant ends here, with no Vib-E2 or Vib-Modes arrays.
  if (!storedModes) {
    std::ofstream(path) << s;
    return path;
  }
  // 14 consecutive blocks of 894 values each. Block 0 holds frequencies, block 3 holds
  // intensities, and the rest hold 1.5. For example, t = 3*894+5 gives block 3 and k=6, so the
  // value is 7.
  fchkArray(s, "Vib-E2", 14 * modes, [&](std::size_t t) {
    const std::size_t block = t / modes, k = t % modes + 1;
    return block == 0 ? freq(static_cast<int>(k)) : (block == 3 ? 1.0 + k % 7 : 1.5);
  });
  // Mode-major order: index t is mode t/900+1 and row t%900+1. Each value is divided by sqrt(40.5)
  // ≈ 6.364.
  fchkArray(s, "Vib-Modes", modes * n3, [&](std::size_t t) {
    return disp(static_cast<int>(t / n3) + 1, static_cast<int>(t % n3) + 1) / std::sqrt(0.045 * n3);
  });
  std::ofstream(path) << s;
  return path;
}

// The projected analysis only (a real output also prints the unprojected one, which the
// reader passes over faster): geometry, eigenvectors, derivative dipoles, IR intensities.
std::string writeNWChem() {
  // Numbers the modes 1 to 900, where the first six have zero frequency, through the helper f. The
  // same f feeds the eigenvector headers, the derivative dipole table and the IR table, so all
  // three agree.
  const std::string path = (workDir() / "synthetic_nwchem.out").string();
  if (fs::exists(path)) return path;
  const int n3 = 3 * kAtoms;
  auto f = [](int j) { return j <= 6 ? 0.0 : freq(j - 6); };
  std::string s = "             Northwest Computational Chemistry Package (NWChem) 7.0.2\n\n";
  s += " Output coordinates in angstroms (scale by  1.889725989 to convert to a.u.)\n\n"
       "  No.       Tag          Charge          X              Y              Z\n"
       " ---- ---------------- ---------- -------------- -------------- --------------\n";
  for (int i = 1; i <= kAtoms; ++i)
    s += fmt(" %4.0f ", i) + symbol(i) + "               " + fmt("%10.4f", element(i)) +
         fmt(" %14.8f %14.8f %14.8f\n", coord(i, 1), coord(i, 2), coord(i, 3));
  s += "\n          -------------------------------------------------\n"
       "          NORMAL MODE EIGENVECTORS IN CARTESIAN COORDINATES\n"
       "          -------------------------------------------------\n"
       "             (Projected Frequencies expressed in cm-1)\n\n";
  // Column blocks of six, with end clamped to 900. Each block lists a frequency line and then all
  // 900 coordinate rows.
  for (int start = 1; start <= n3; start += 6) {
    const int end = std::min(start + 5, n3);
    s += "          ";
    for (int j = start; j <= end; ++j) s += fmt("%12.0f", j);
    s += "\n \n P.Frequency ";
    for (int j = start; j <= end; ++j) s += fmt("%12.2f", f(j));
    s += "\n \n";
    for (int r = 1; r <= n3; ++r) {
      s += fmt("%12.0f", r);
      for (int j = start; j <= end; ++j) s += fmt("%12.5f", j <= 6 ? 0.0 : disp(j - 6, r));
      s += "\n";
    }
    s += "\n";
  }
  const std::string rule =
      " ----------------------------------------------------------------------------\n";
  s += "\n" + rule + " Normal Eigenvalue ||    Projected Derivative Dipole Moments (debye/angs)\n" +
       "  Mode   [cm**-1]  ||      [d/dqX]             [d/dqY]           [d/dqZ]\n" +
       " ------ ---------- || ------------------ ------------------ -----------------\n";
  for (int j = 1; j <= n3; ++j)
    s += fmt(" %5.0f %12.3f ||", j, f(j)) + fmt(" %11.3f %19.3f %17.3f\n", 0.01, -0.02, 0.003);
  s += rule + "\n\n" + rule + " Normal Eigenvalue ||           Projected Infra Red Intensities\n" +
       "  Mode   [cm**-1]  || [atomic units] [(debye/angs)**2] [(KM/mol)] [arbitrary]\n" +
       " ------ ---------- || -------------- ----------------- ---------- -----------\n";
  // The KM/mol column is zero for the first six modes and cycles from 1 to 7 after them. The other
  // columns hold fixed values.
  for (int j = 1; j <= n3; ++j)
    s += fmt(" %5.0f %12.3f ||", j, f(j)) +
         fmt(" %11.6f %15.3f %13.3f", 0.0001, 0.002, j <= 6 ? 0.0 : 1.0 + j % 7) +
         fmt(" %11.3f\n", 0.5);
  s += rule;
  std::ofstream(path) << s;
  return path;
}
// A VASP OUTCAR of IBRION = 5: the POTCAR sections and the run's parameters, electronic steps
// that the reader passes over, and the 3N eigenvector blocks of the dynamical matrix.
std::string writeVasp() {
  // Keeps all 900 modes, with no zero modes removed. The file starts with the header, the three
  // POTCAR sections and the ion counts.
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
  // 60,000 filler lines of electronic steps make up the bulk of the file, so this case mostly
  // measures how fast the reader passes over text it does not need. The second %.0f joins step%10
  // onto the digits before it.
  for (int step = 0; step < 60000; ++step)
    s += fmt("RMM:  %3.0f    -0.108499574%.0f+02   -0.1234E-05   -0.4567E-08   448   0.123E-03\n",
             step % 40, step % 10);
  s += fmt("   Degrees of freedom DOF   = %12.0f\n", modes);
  s += " Eigenvectors and eigenvalues of the dynamical matrix\n"
       " ----------------------------------------------------\n \n";
  // Ions by type: the first third O, then C, then H, as "ions per type" says.
  for (int k = 1; k <= modes; ++k) {
    // Frequencies run downward: k=1 gets freq(900) = 3350.0 and k=900 gets freq(1) = 23.7.
    const double f = freq(modes + 1 - k);
    // Prints the same frequency in four columns. Each column is f or f scaled by the fixed factors
    // shown.
    s += " \n" + fmt("%4.0f f  =", k) +
         fmt("%12.6f THz %12.6f 2PiTHz", f / 33.35641, f / 33.35641 * 6.2831853) +
         fmt("%12.6f cm-1 %12.6f meV\n", f, f / 8.0655);
    s += "             X         Y         Z           dx          dy          dz\n";
    // Every atom row repeats the coordinates, shifted by +5 on each axis, beside that mode's
    // displacement triplet.
    for (int i = 1; i <= kAtoms; ++i)
      s += fmt("    %10.6f%10.6f%10.6f", coord(i, 1) + 5, coord(i, 2) + 5, coord(i, 3) + 5) +
           fmt(" %12.6f%12.6f%12.6f  \n", disp(k, 3 * i - 2), disp(k, 3 * i - 1), disp(k, 3 * i));
  }
  s += " \n\n\n----------------------------------------------------------------------------\n";
  std::ofstream(path) << s;
  return path;
}
// A phonopy mesh.yaml of `atoms` atoms in a cubic box with `qpoints` wave vectors, each with
// every band's eigenvector, written line by line (the large files are never held whole).
void writePhonopyMesh(const std::string& path, int atoms, int qpoints) {
  // If the file cannot be opened, the function returns without writing anything or reporting an
  // error. Values go out through fprintf as they are made, so memory use does not grow with
  // qpoints.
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
  // Fractional coordinates are 0.5 + coord/30, so the molecule sits at the centre of the 30-unit
  // box. Each atom's mass follows from element().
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
  // Wave vector q sits at q/qpoints along the first axis, matching the mesh of qpoints × 1 × 1.
  for (int q = 0; q < qpoints; ++q) {
    std::fprintf(f, "- q-position: [ %12.7f, %12.7f, %12.7f ]\n  weight: 1\n  band:\n",
                 q / static_cast<double>(qpoints), 0.0, 0.0);
    // Each wave vector has 3*atoms bands. Each frequency gets 0.001*q added, so the same band
    // differs from one wave vector to the next.
    for (int k = 1; k <= 3 * atoms; ++k) {
      std::fprintf(f, "  - # %d\n    frequency: %17.10f\n    eigenvector:\n", k,
                   freq(k) / 33.35641 + 0.001 * q);
      for (int i = 0; i < atoms; ++i) {
        std::fprintf(f, "    - # atom %d\n", i + 1);
        // Each eigenvector component is written as a [real, imaginary] pair. The imaginary part is
        // zero only at q=0; otherwise it is disp(k+q, …)/20.
        for (int a = 1; a <= 3; ++a)
          std::fprintf(f, "      - [ %17.14f, %17.14f ]\n", disp(k, 3 * i + a) / 10,
                       q == 0 ? 0.0 : disp(k + q, 3 * i + a) / 20);
      }
    }
  }
  std::fclose(f);
}

// One wave vector of 300 atoms, which gives 900 bands.
std::string writePhonopy() {
  const std::string path = (workDir() / "synthetic_mesh.yaml").string();
  if (!fs::exists(path)) writePhonopyMesh(path, kAtoms, 1);
  return path;
}

// Turbomole 5 layout: every group inline in control, the normal modes 3N x 3N.
std::string writeTurbomole() {
  // A single control file holds everything. Coordinates are divided by 0.529177, with the symbol
  // after them. The first six modes carry zero and "-" in the spectrum.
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
  // Each of the 900 rows is split into 180 lines of five values. Each line is tagged with the row
  // and a chunk number, so c=6 gives chunk 2. That makes 162,000 lines in all.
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
  // All five named files must be present: without its error_code argument, fs::file_size throws if
  // one is absent. The byte count is their sum, taken once before timing.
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
    nmv::LoadContext ctx(model, spectra, folder, workDir().string());
    // The reader gets an empty text whose name is the folder, so every byte it reads comes from
    // files it opens itself.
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
void BM_QChem_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadQChem, corpus("qchem54_dvb_ir.out"));
}
void BM_QChem_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadQChem, writeQChem());
}
void BM_Turbomole_Corpus(benchmark::State& s) {
  runTurbomoleFolder(s, corpus("turbomole72_aoforce"));
}
// The log file from the same corpus folder, read on its own as a single input, unlike the folder
// run above.
void BM_Turbomole_CorpusLog(benchmark::State& s) {
  runReader(s, &nmv::ReadTurbomole, corpus("turbomole72_aoforce/vib.out"));
}
void BM_Turbomole_300Atoms(benchmark::State& s) {
  // The synthetic case is one control file, so its byte count is that file alone.
  runReader(s, &nmv::ReadTurbomole, writeTurbomole());
}
void BM_Orca_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadOrca, writeOrca());
}
void BM_Molden_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadMolden, writeMolden());
}
void BM_Fchk_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadFchk, corpus("fchk16_dvb_ir.fchk"));
}
void BM_Fchk_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadFchk, writeFchk());
}
// The same checkpoint without stored modes: the modes come from its Hessian.
void BM_Fchk_300Atoms_Hessian(benchmark::State& s) {
  runReader(s, &nmv::ReadFchk, writeFchk(false));
}
void BM_NWChem_Corpus(benchmark::State& s) {
  runReader(s, &nmv::ReadNWChem, corpus("nwchem70_dvb_ir.out"));
}
void BM_NWChem_300Atoms(benchmark::State& s) {
  runReader(s, &nmv::ReadNWChem, writeNWChem());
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
  // If the variable holds no number, atoi gives 0 and the max below raises the count to one wave
  // vector. The default of 40 gives 40e6/4.9e6 + 0.5 = 8.66, which truncates to 8. A value of 500
  // gives 102.
  const int mb = env ? std::atoi(env) : 40;
  constexpr int kMeshAtoms = 100;
  constexpr double kBytesPerWaveVector = 4.9e6;  // 100 atoms, 300 bands, as written above
  const int qpoints = std::max(1, static_cast<int>(mb * 1e6 / kBytesPerWaveVector + 0.5));
  // The name includes the wave-vector count, so each size gets its own cached file.
  const std::string path =
      (workDir() / ("synthetic_mesh_" + std::to_string(qpoints) + "q.yaml")).string();
  if (!fs::exists(path)) writePhonopyMesh(path, kMeshAtoms, qpoints);
  const auto bytes = static_cast<int64_t>(fs::file_size(path));
  // ru_maxrss is the peak for the whole process so far, which includes earlier benchmarks. The
  // value from before the loop is reported too, so it can be compared with the peak after the
  // loop.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    nmv::MoleculeModel model;
    nmv::TForm2State form;
    nmv::TspectraformState spectra;
    nmv::CollectingDialog user;
    // Sets the single answer the dialog returns to the wave-vector count, as text.
    user.answers = {std::to_string(qpoints)};
    nmv::LoadContext ctx(model, spectra, path, workDir().string());
    nmv::TextInput in(path, ctx.pending);
    nmv::ReadPhonopy(in, ctx);
    in.Close();
    // Each wave vector has exactly 3*100 bands, so any other mode count is treated as a failed
    // read.
    if (model.ModeCount != 3 * kMeshAtoms) state.SkipWithError("no modes read");
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. On macOS it is in
  // bytes, and the value would be off by that factor.
  state.counters["peak_RSS_MB"] = static_cast<double>(after.ru_maxrss) / 1024;
  state.counters["RSS_before_MB"] = static_cast<double>(before.ru_maxrss) / 1024;
}

BENCHMARK(BM_Orca_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gaussian09_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Molden_Corpus)->Unit(benchmark::kMillisecond);
// The synthetic 300-atom cases run for at least two seconds each, for steadier rates.
BENCHMARK(BM_Orca_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Gaussian09_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Molden_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QChem_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QChem_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Fchk_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fchk_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Fchk_300Atoms_Hessian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NWChem_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NWChem_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Vasp_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vasp_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Phonopy_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phonopy_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// One iteration only: a single pass over a file of up to hundreds of MB is enough to get both the
// time and the peak memory.
BENCHMARK(BM_Phonopy_LargeMesh)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Turbomole_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turbomole_CorpusLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turbomole_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Supplies main. It runs the benchmarks registered above, in order, and honours filters such as
// --benchmark_filter.
BENCHMARK_MAIN();
