// Writes S-matrix files: the bundled chiral example from a small valence force field, or a large
// synthetic file for benchmarks.
//
//   nmv_make_example example OUT      CHFClBr: harmonic modes, fixed-partial-charge dipoles
//   nmv_make_example synthetic N M OUT  N atoms, M modes of arbitrary (but well-formed) data
//   nmv_make_example gaussian09 N OUT   a Gaussian 09 frequency log of N atoms (3N-6 modes) in
//                                       Gaussian's own layout, for the reader benchmarks (300
//                                       atoms give about 7 MB)
//
// Example model: bond stretches and angle bends, H = sum k b b^T with b the gradient of each
// internal coordinate; modes from the mass-weighted Hessian (nu = 1302.83 sqrt(lambda) cm-1 for
// mdyn/A and amu). Transition dipoles from fixed partial charges: the electric one from the charge
// flux of each mode, the magnetic one from the charges' orbital motion about the centre of mass,
// in debye (rotatory strengths come out of the order of 1e-8 D^2, as for real VCD bands).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
using Matrix = std::vector<std::vector<double>>;

Vec sub(const Vec& a, const Vec& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double dot(const Vec& a, const Vec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Right-handed cross product, used for the charges' orbital motion r x v.
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Atomic number, mass in amu, fixed partial charge in e, position in Angstrom.
struct Atom {
  int z;
  double mass;
  double charge;
  Vec pos;
};

// Cyclic Jacobi diagonalisation of a small symmetric matrix: eigenvalues in w, vectors in columns.
void jacobi(Matrix a, std::vector<double>& w, Matrix& v) {
  // `a` is taken by value and rotated in place, so the caller's matrix is left as it was; `v`
  // starts as the identity and gathers every rotation.
  const std::size_t n = a.size();
  v.assign(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) v[i][i] = 1.0;
  // At most 100 sweeps; the loop ends early once the squares of the upper off-diagonal elements
  // sum to below 1e-22.
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) off += a[p][q] * a[p][q];
    if (off < 1e-22) break;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) {
        // Elements that are already near zero are skipped, which also keeps the division for theta
        // away from zero.
        if (std::fabs(a[p][q]) < 1e-30) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        // t is the smaller root of t^2 + 2 theta t - 1 = 0, so each rotation turns by at most 45
        // degrees; equal diagonal entries give theta = 0, t = 1 and c = s = 1/sqrt(2).
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        // The rotation is applied to the columns, then to the rows (A' = J^T A J), which zeroes
        // a[p][q]; v = V J keeps the eigenvectors in the columns.
        for (std::size_t k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  // Eigenvalues come out in diagonal order, unsorted; harmonicModes sorts its modes afterwards.
  w.resize(n);
  for (std::size_t i = 0; i < n; ++i) w[i] = a[i][i];
}

struct Mode {
  double freq;
  // Normalised to unit length when it is stored, after the dipoles have been taken from the
  // unnormalised displacements.
  std::vector<double> disp;  // Cartesian, 3N
  Vec el, mag;
};

// Atom 0 is taken as the centre bonded to every other atom; stretch constants are looked up by
// ligand index, so the ligands must come in the order H, F, Cl, Br that example() builds.
std::vector<Mode> harmonicModes(const std::vector<Atom>& atoms) {
  const std::size_t n = atoms.size(), n3 = 3 * n;
  std::vector<double> x0(n3);
  for (std::size_t i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) x0[3 * i + a] = atoms[i].pos[a];

  // Internal coordinates of a tetrahedral centre (atom 0): four stretches, six bends.
  struct Term {
    std::function<double(const std::vector<double>&)> q;
    double k;
  };
  auto at = [](const std::vector<double>& x, std::size_t i) -> Vec {
    return {x[3 * i], x[3 * i + 1], x[3 * i + 2]};
  };
  std::vector<Term> terms;
  // Entry 0 stands for the centre itself and is never read, because ligand indices start at 1.
  const double stretch[] = {0, 4.9, 5.8, 3.4, 2.8};  // mdyn/A: C-H, C-F, C-Cl, C-Br
  for (std::size_t i = 1; i < n; ++i)
    terms.push_back({[=](const std::vector<double>& x) {
                       const Vec d = sub(at(x, i), at(x, 0));
                       return std::sqrt(dot(d, d));
                     },
                     stretch[i]});
  // One bend for each ligand pair; pairs that include atom 1 (H) get 0.55, the rest 0.85.
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      terms.push_back({[=](const std::vector<double>& x) {
                         const Vec a = sub(at(x, i), at(x, 0)), b = sub(at(x, j), at(x, 0));
                         return std::acos(dot(a, b) / std::sqrt(dot(a, a) * dot(b, b)));
                       },
                       (i == 1 ? 0.55 : 0.85)});  // mdyn A / rad^2

  Matrix h(n3, std::vector<double>(n3, 0.0));
  for (const Term& t : terms) {
    std::vector<double> b(n3);
    // Each internal coordinate's gradient b is found by central differences with a step of 1e-6 A,
    // and H gains k b b^T, the harmonic Hessian at the reference geometry.
    for (std::size_t c = 0; c < n3; ++c) {
      std::vector<double> xp = x0, xm = x0;
      xp[c] += 1e-6;
      xm[c] -= 1e-6;
      b[c] = (t.q(xp) - t.q(xm)) / 2e-6;
    }
    for (std::size_t r = 0; r < n3; ++r)
      for (std::size_t c = 0; c < n3; ++c) h[r][c] += t.k * b[r] * b[c];
  }
  // Dividing by sqrt(m_r m_c) mass-weights the Hessian so that its eigenvalues are squared angular
  // frequencies.
  for (std::size_t r = 0; r < n3; ++r)
    for (std::size_t c = 0; c < n3; ++c)
      h[r][c] /= std::sqrt(atoms[r / 3].mass * atoms[c / 3].mass);

  std::vector<double> w;
  Matrix v;
  jacobi(h, w, v);

  // Mass-weighted mean position; the magnetic moment is taken about this point.
  Vec com{0, 0, 0};
  double total = 0;
  for (const Atom& a : atoms) {
    for (int k = 0; k < 3; ++k) com[k] += a.mass * a.pos[k];
    total += a.mass;
  }
  for (int k = 0; k < 3; ++k) com[k] /= total;

  std::vector<Mode> modes;
  for (std::size_t m = 0; m < n3; ++m) {
    // Eigenvalues below 1e-3, including small negative ones from rounding, are the rigid motions
    // and are dropped.
    if (w[m] < 1e-3) continue;  // translations and rotations
    Mode mode;
    // Converts mdyn/A/amu to cm-1: an eigenvalue of 1 gives 1302.83 cm-1, and 0.25 gives 651.4
    // cm-1.
    mode.freq = 1302.83 * std::sqrt(w[m]);
    std::vector<double> dxdq(n3);  // A per (A amu^1/2)
    // Dividing the mass-weighted eigenvector by sqrt(mass) gives the Cartesian displacement per
    // unit normal coordinate.
    for (std::size_t r = 0; r < n3; ++r) dxdq[r] = v[r][m] / std::sqrt(atoms[r / 3].mass);
    Vec flux{0, 0, 0}, orbital{0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
      // flux = sum of q_i l_i, the dipole derivative for fixed charges; orbital = sum of q_i (r_i
      // - com) x l_i.
      const Vec l{dxdq[3 * i], dxdq[3 * i + 1], dxdq[3 * i + 2]};
      const Vec rxl = cross(sub(atoms[i].pos, com), l);
      for (int k = 0; k < 3; ++k) {
        flux[k] += atoms[i].charge * l[k];
        orbital[k] += atoms[i].charge * rxl[k];
      }
    }
    // The amplitude falls with frequency: 1000 cm-1 gives sqrt(0.016858), about 0.130.
    const double qAmplitude = std::sqrt(16.858 / mode.freq);    // <0|Q|1>, A amu^1/2
    const double magFactor = 6.1957e-7 * std::sqrt(mode.freq);  // D per e A amu^-1/2
    for (int k = 0; k < 3; ++k) {
      // 4.8032 turns e A into debye.
      mode.el[k] = 4.8032 * qAmplitude * flux[k];
      mode.mag[k] = magFactor * orbital[k];
    }
    double norm = 0;
    for (double d : dxdq) norm += d * d;
    norm = std::sqrt(norm);
    for (double& d : dxdq) d /= norm;
    mode.disp = dxdq;
    modes.push_back(mode);
  }
  // Ascending frequency, because jacobi leaves the eigenvalues in no particular order.
  std::sort(modes.begin(), modes.end(),
            [](const Mode& a, const Mode& b) { return a.freq < b.freq; });
  return modes;
}

// Writes the mode count twice and the atom count, then atom rows, a header, one displacement row
// per atom and mode, the mode count again, the frequencies, and one row of electric then magnetic
// dipole per mode, all with CRLF line ends; a file that cannot be opened ends the process.
void writeSMatrix(const std::string& path, const std::vector<int>& types,
                  const std::vector<Vec>& pos, const std::vector<Mode>& modes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  const std::size_t n = types.size(), m = modes.size();
  std::fprintf(f, "%5zu%5zu%5zu\r\n", m, m, n);
  for (std::size_t i = 0; i < n; ++i)
    std::fprintf(f, "%4d%10.5f%10.5f%10.5f\r\n", types[i], pos[i][0], pos[i][1], pos[i][2]);
  std::fprintf(f, " Atom Mode X-disp y-disp z-disp\r\n");
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < m; ++j)
      std::fprintf(f, "%5zu%5zu%12.6f%12.6f%12.6f\r\n", i + 1, j + 1, modes[j].disp[3 * i],
                   modes[j].disp[3 * i + 1], modes[j].disp[3 * i + 2]);
  std::fprintf(f, "%zu\r\n", m);
  for (std::size_t j = 0; j < m; ++j) {
    std::fprintf(f, "%12.3f", modes[j].freq);
    // A line break follows every sixth frequency and the last one, so 9 modes give lines of 6 and
    // 3.
    if ((j + 1) % 6 == 0 || j + 1 == m) std::fprintf(f, "\r\n");
  }
  for (const Mode& md : modes)
    std::fprintf(f, "%14.6E%14.6E%14.6E%14.6E%14.6E%14.6E\r\n", md.el[0], md.el[1], md.el[2],
                 md.mag[0], md.mag[1], md.mag[2]);
  std::fclose(f);
}

int example(const std::string& out) {
  // Four corners of a cube, a tetrahedron of unit vectors around the carbon.
  const double s = 1 / std::sqrt(3.0);
  const Vec dirs[4] = {{s, s, s}, {s, -s, -s}, {-s, s, -s}, {-s, -s, s}};
  const double len[4] = {1.09, 1.35, 1.77, 1.94};  // C-H, C-F, C-Cl, C-Br
  // The charges 0.30 + 0.10 - 0.25 - 0.10 - 0.05 add up to zero, so the molecule is neutral.
  std::vector<Atom> atoms = {{6, 12.011, 0.30, {0, 0, 0}}};
  const int z[4] = {1, 9, 17, 35};
  const double mass[4] = {1.008, 18.998, 35.453, 79.904};
  const double charge[4] = {0.10, -0.25, -0.10, -0.05};
  for (int i = 0; i < 4; ++i)
    atoms.push_back({z[i],
                     mass[i],
                     charge[i],
                     {dirs[i][0] * len[i], dirs[i][1] * len[i], dirs[i][2] * len[i]}});
  const std::vector<Mode> modes = harmonicModes(atoms);
  std::vector<int> types;
  std::vector<Vec> pos;
  for (const Atom& a : atoms) {
    types.push_back(a.z);
    pos.push_back(a.pos);
  }
  writeSMatrix(out, types, pos, modes);
  return 0;
}

int synthetic(std::size_t n, std::size_t m, const std::string& out) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<int> types(n);
  std::vector<Vec> pos(n);
  // Atoms sit on a cubic grid of side ceil(cbrt(n)) with a spacing of 1.5 A and up to 0.1 A of
  // jitter; 10 atoms give a side of 3.
  const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(n))));
  for (std::size_t i = 0; i < n; ++i) {
    // Elements cycle O, C, H by index.
    types[i] = (i % 3 == 0) ? 8 : (i % 3 == 1 ? 6 : 1);
    pos[i] = {1.5 * (i % side) + 0.1 * u(rng), 1.5 * ((i / side) % side) + 0.1 * u(rng),
              1.5 * (i / (side * side)) + 0.1 * u(rng)};
  }
  std::vector<Mode> modes(m);
  for (std::size_t j = 0; j < m; ++j) {
    // Frequencies are evenly spaced from 20 to 4000 cm-1; with one mode the divisor is 1 and that
    // mode gets 20.
    modes[j].freq = 20.0 + 3980.0 * j / (m > 1 ? m - 1 : 1);
    modes[j].disp.resize(3 * n);
    for (double& d : modes[j].disp) d = 0.2 * u(rng);
    modes[j].el = {0.05 * u(rng), 0.05 * u(rng), 0.05 * u(rng)};
    modes[j].mag = {1e-6 * u(rng), 1e-6 * u(rng), 1e-6 * u(rng)};
  }
  writeSMatrix(out, types, pos, modes);
  return 0;
}

// The layout of a Gaussian 09 freq run: banner, route, standard orientation, the frequency
// section in blocks of three modes with the usual rows and one displacement line per atom.
int gaussian09(std::size_t n, const std::string& out) {
  // Three atoms give 3n - 6 = 3 modes, the smallest count that fills one block and keeps m - 1
  // non-zero in the frequency row.
  if (n < 3) {
    std::fprintf(stderr, "gaussian09: at least 3 atoms\n");
    return 2;
  }
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (!f) {
    std::perror(out.c_str());
    return 1;
  }
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int zs[3] = {6, 1, 8};
  std::vector<int> z(n);
  std::vector<Vec> pos(n);
  const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(n))));
  for (std::size_t i = 0; i < n; ++i) {
    z[i] = zs[i % 3];
    pos[i] = {1.4 * (i % side) + 0.1 * u(rng), 1.4 * ((i / side) % side) + 0.1 * u(rng),
              1.4 * (i / (side * side)) + 0.1 * u(rng)};
  }
  std::fprintf(f,
               " Entering Gaussian System, Link 0=g09\n"
               " Copyright (c) 1988,1990,1992,1993,1995,1998,2003,2009,2013,\n"
               "            Gaussian, Inc.  All Rights Reserved.\n"
               " This is part of the Gaussian(R) 09 program.  It is based on\n"
               " ******************************************\n"
               " Gaussian 09:  ES64L-G09RevD.01 24-Apr-2013\n"
               " ******************************************\n"
               " ----------------------\n"
               " #P B3LYP/6-31G(d) freq\n"
               " ----------------------\n"
               " Symbolic Z-matrix:\n"
               " Charge =  0 Multiplicity = 1\n");
  // Indexed by atomic number; only 1, 6 and 8 are filled, the only values zs can give.
  const char* symbols[9] = {"", "H", "", "", "", "", "C", "", "O"};
  for (std::size_t i = 0; i < n; ++i)
    std::fprintf(f, " %-2s %20.8f %13.8f %13.8f\n", symbols[z[i]], pos[i][0], pos[i][1], pos[i][2]);
  std::fprintf(f, " \n");
  const char* rule = " ---------------------------------------------------------------------\n";
  std::fprintf(f, "                         Standard orientation:                         \n%s",
               rule);
  std::fprintf(f,
               " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
               " Number     Number       Type             X           Y           Z\n%s",
               rule);
  for (std::size_t i = 0; i < n; ++i)
    std::fprintf(f, " %6zu %10d %11d %15.6f %11.6f %11.6f\n", i + 1, z[i], 0, pos[i][0], pos[i][1],
                 pos[i][2]);
  std::fprintf(f, "%s", rule);
  std::fprintf(f,
               " SCF Done:  E(RB3LYP) =  -1234.56789012     A.U. after   12 cycles\n"
               " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n"
               " activities (A**4/AMU), depolarization ratios for plane and unpolarized\n"
               " incident light, reduced masses (AMU), force constants (mDyne/A),\n"
               " and normal coordinates:\n");
  const std::size_t m = 3 * n - 6;
  for (std::size_t p = 0; p < m; p += 3) {
    // Blocks of three modes, the last one shorter when m is not a multiple of three.
    const std::size_t q = std::min(p + 3, m);
    std::fprintf(f, "   ");
    // The first column is 20 wide and the others 23, so each number lines up over its mode's X Y Z
    // triple below.
    for (std::size_t k = p; k < q; ++k) std::fprintf(f, k == p ? "%20zu" : "%23zu", k + 1);
    std::fprintf(f, "\n   ");
    for (std::size_t k = p; k < q; ++k) std::fprintf(f, k == p ? "%20s" : "%23s", "A");
    // Prints a label and then value(k) for each mode of the block, the first field 12 wide and the
    // rest 23.
    auto row = [&](const char* label, auto value) {
      std::fprintf(f, "\n %s", label);
      for (std::size_t k = p; k < q; ++k) std::fprintf(f, k == p ? "%12.4f" : "%23.4f", value(k));
    };
    row("Frequencies --", [&](std::size_t k) { return 20.0 + 3980.0 * k / (m - 1); });
    // These values draw from the seeded generator in print order, so the output is the same from
    // run to run but changes if rows are reordered.
    row("Red. masses --", [&](std::size_t) { return 1.0 + 5.0 * (u(rng) + 1); });
    row("Frc consts  --", [&](std::size_t) { return 0.5 + 3.0 * (u(rng) + 1); });
    row("IR Inten    --", [&](std::size_t) { return 40.0 * (u(rng) + 1); });
    std::fprintf(f, "\n  Atom  AN");
    for (std::size_t k = p; k < q; ++k)
      std::fprintf(f, k == p ? "      X      Y      Z" : "        X      Y      Z");
    std::fprintf(f, "\n");
    for (std::size_t i = 0; i < n; ++i) {
      std::fprintf(f, "%6zu%4d", i + 1, z[i]);
      for (std::size_t k = p; k < q; ++k)
        std::fprintf(f, "  %7.2f%7.2f%7.2f", 0.4 * u(rng), 0.4 * u(rng), 0.4 * u(rng));
      std::fprintf(f, "\n");
    }
  }
  std::fprintf(f,
               " \n -------------------\n - Thermochemistry -\n -------------------\n"
               " Normal termination of Gaussian 09 at Sun Dec 13 00:00:00 2026.\n");
  std::fclose(f);
  return 0;
}

}  // namespace

// Each command needs its exact argument count; strtoul turns text that is not a number into 0, and
// any other input prints the usage and returns 2.
int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "example" && argc == 3) return example(argv[2]);
  if (cmd == "synthetic" && argc == 5)
    return synthetic(std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10),
                     argv[4]);
  if (cmd == "gaussian09" && argc == 4)
    return gaussian09(std::strtoul(argv[2], nullptr, 10), argv[3]);
  std::fprintf(stderr,
               "usage: nmv_make_example example OUT | synthetic ATOMS MODES OUT | gaussian09 "
               "ATOMS OUT\n");
  return 2;
}
