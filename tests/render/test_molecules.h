// Small molecules built in code for the picture, frame and plot-file tests.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "model/molecule_model.h"

namespace nmv::test {

// Sets atom i's position, symbol and its displacement in mode k.
inline void SetAtom(MoleculeModel& m, int i, float x, float y, float z, const std::string& symbol) {
  m.Coords[i][1] = x;
  m.Coords[i][2] = y;
  m.Coords[i][3] = z;
  m.AtomSymbol[i] = symbol;
}

inline void SetDisp(MoleculeModel& m, int i, int k, float dx, float dy, float dz) {
  m.CartDisp[3 * i - 2][k] = dx;
  m.CartDisp[3 * i - 1][k] = dy;
  m.CartDisp[3 * i][k] = dz;
}

inline void Bond(MoleculeModel& m, int a, int b) {
  m.Neighbours[a][++m.NeighbourCount[a]] = b;
  m.Neighbours[b][++m.NeighbourCount[b]] = a;
}

// A bent triatomic: O at the origin, two H at (+-1, 0.5, 0), bonds O-H. Fitted at 800 x 600
// and zoom 1 it lands on the pixels O (400, 350), H2 (600, 250), H3 (200, 250): ScaleX 200,
// ScaleY -200, OffsetX 400, OffsetY 350.
// Mode 1 (1595.25 cm-1): O (0, 0.1, 0), H2 (0.5, -0.25, 0.1), H3 (-0.5, -0.25, -0.1).
// Mode 2 (3657.5 cm-1): O still, H2 (0.25, 0, 0), H3 (0, 0, 0.5).
inline MoleculeModel Triatomic() {
  MoleculeModel m;
  AllocateModel(m, 3, 2);
  m.AtomCount = 3;
  m.ModeCount = 2;
  m.SelectedMode = 1;
  SetAtom(m, 1, 0, 0, 0, " O");
  SetAtom(m, 2, 1, 0.5f, 0, " H");
  SetAtom(m, 3, -1, 0.5f, 0, " H");
  m.AtomType[1] = 8;
  m.AtomType[2] = 1;
  m.AtomType[3] = 1;
  Bond(m, 1, 2);
  Bond(m, 1, 3);
  SetDisp(m, 1, 1, 0, 0.1f, 0);
  SetDisp(m, 2, 1, 0.5f, -0.25f, 0.1f);
  SetDisp(m, 3, 1, -0.5f, -0.25f, -0.1f);
  SetDisp(m, 2, 2, 0.25f, 0, 0);
  SetDisp(m, 3, 2, 0, 0, 0.5f);
  m.Freq[1] = 1595.25f;
  m.Freq[2] = 3657.5f;
  m.ElDipole[1][1] = 0.5f;
  m.ElDipole[1][2] = 0.25f;
  m.MagDipole[1][1] = 1e-5f;
  m.MagDipole[1][2] = -2e-5f;
  m.DipStrength[1] = 0.3125f;
  m.RotStrength[1] = -2.5e-9f;
  m.GeomCentre[2] = 1.0f / 3;
  return m;
}

// One atom at (x, y, z) with one mode that moves it by (0.1, 0, 0).
inline MoleculeModel OneAtom(float x = 0, float y = 0, float z = 0) {
  MoleculeModel m;
  AllocateModel(m, 1, 1);
  m.AtomCount = 1;
  m.ModeCount = 1;
  m.SelectedMode = 1;
  SetAtom(m, 1, x, y, z, " C");
  m.AtomType[1] = 6;
  SetDisp(m, 1, 1, 0.1f, 0, 0);
  m.Freq[1] = 100;
  return m;
}

// A chain of n atoms along x, 1.5 A apart, bonded in order, with random-looking but fixed
// displacements in its one mode; for speed measurements and sizes.
inline MoleculeModel Chain(int n) {
  MoleculeModel m;
  AllocateModel(m, n, 1);
  m.AtomCount = n;
  m.ModeCount = 1;
  m.SelectedMode = 1;
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) % 1000) / 1000.0f - 0.5f;
  };
  for (int i = 1; i <= n; ++i) {
    SetAtom(m, i, 1.5f * (i % 40), 1.5f * (i / 40), next(), " C");
    SetDisp(m, i, 1, next(), next(), next());
  }
  for (int i = 1; i < n; ++i)
    if (i % 40 != 39) Bond(m, i, i + 1);
  for (int i = 1; i + 40 <= n; i += 3) Bond(m, i, i + 40);
  m.Freq[1] = 500;
  return m;
}

}  // namespace nmv::test
