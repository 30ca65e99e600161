// Turns of the model: axis rotations from the main form and the alignment on three atoms.
#include "render/model_turns.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/render_error.h"
#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

using test::SetAtom;
using test::SetDisp;

MoleculeModel OnePointModel(float x, float y, float z) {
  MoleculeModel m = test::OneAtom(x, y, z);
  SetDisp(m, 1, 1, x, y, z);
  m.ElDipole[1] = m.MagDipole[1] = vector{{0, x, y, z}};
  return m;
}

void ExpectVector(float x, float y, float z, float ex, float ey, float ez, const char* what) {
  EXPECT_NEAR(x, ex, 1e-5) << what;
  EXPECT_NEAR(y, ey, 1e-5) << what;
  EXPECT_NEAR(z, ez, 1e-5) << what;
}

// Every vector of the model turns: coordinates, displacements, both dipoles.
void ExpectAllVectors(const MoleculeModel& m, float ex, float ey, float ez) {
  ExpectVector(m.Coords[1][1], m.Coords[1][2], m.Coords[1][3], ex, ey, ez, "coords");
  ExpectVector(m.CartDisp[1][1], m.CartDisp[2][1], m.CartDisp[3][1], ex, ey, ez, "disp");
  ExpectVector(m.ElDipole[1][1], m.ElDipole[1][2], m.ElDipole[1][3], ex, ey, ez, "el");
  ExpectVector(m.MagDipole[1][1], m.MagDipole[1][2], m.MagDipole[1][3], ex, ey, ez, "mag");
}

TEST(ApplyAxisRotations, RightHandedTurnsAboutEachAxis) {
  const struct {
    const char *rx, *ry, *rz;
    float x, y, z;  // where (1, 2, 3) ends up
  } cases[] = {
      {"90", "0", "0", 1, -3, 2},        // Rot X 90: (x, y, z) -> (x, -z, y)
      {"0", "90", "0", 3, 2, -1},        // Rot Y 90: (x, y, z) -> (z, y, -x)
      {"0", "0", "90", -2, 1, 3},        // Rot Z 90: (x, y, z) -> (-y, x, z)
      {"90", "90", "0", 2, -3, -1},      // X first, then Y about the fixed axes
      {"0.005", "-0.01", "0", 1, 2, 3},  // at most 0.01 degrees: no turn
      {"abc", "0", "", 1, 2, 3},         // text that is not a number counts as 0
  };
  for (const auto& c : cases) {
    MoleculeModel m = OnePointModel(1, 2, 3);
    TForm2State form;
    form.Edit8 = c.rx;
    form.Edit9 = c.ry;
    form.Edit10 = c.rz;
    ApplyAxisRotations(m, form);
    SCOPED_TRACE(std::string(c.rx) + " " + c.ry + " " + c.rz);
    ExpectAllVectors(m, c.x, c.y, c.z);
    EXPECT_EQ(form.Edit8, "0");
    EXPECT_EQ(form.Edit9, "0");
    EXPECT_EQ(form.Edit10, "0");
  }
}

TEST(ApplyAxisRotations, TurnsAreCumulativeOnlyWhileTheFieldsSaySo) {
  MoleculeModel m = OnePointModel(1, 2, 3);
  TForm2State form;
  form.Edit8 = "30";
  ApplyAxisRotations(m, form);
  const float y = m.Coords[1][2], z = m.Coords[1][3];
  ApplyAxisRotations(m, form);  // the field reads "0" now: no second turn
  EXPECT_FLOAT_EQ(m.Coords[1][2], y);
  EXPECT_FLOAT_EQ(m.Coords[1][3], z);
  EXPECT_NEAR(y, 2 * std::cos(M_PI / 6) - 3 * std::sin(M_PI / 6), 1e-5);
}

MoleculeModel FourAtoms() {
  MoleculeModel m;
  AllocateModel(m, 4, 1);
  m.AtomCount = 4;
  m.ModeCount = 1;
  SetAtom(m, 1, 1, 1, 1, " C");
  SetAtom(m, 2, 1, 3, 2, " C");  // 2 from atom 1 along y, 1 along z
  SetAtom(m, 3, 3, 2, 1, " C");
  SetAtom(m, 4, 0, 0, 5, " H");
  SetDisp(m, 2, 1, 0, 1, 0);
  return m;
}

TEST(ApplyAtomAlignment, PutsTheAtomsOnTheAxesAndCentresAgain) {
  MoleculeModel m = FourAtoms();
  m.PlotShift[1] = 0.5f;
  TForm6State dialog{"1", "2", "3"};
  ApplyAtomAlignment(m, dialog);
  EXPECT_EQ(dialog.Edit1, "0");
  EXPECT_EQ(dialog.Edit2, "0");
  EXPECT_EQ(dialog.Edit3, "0");
  // Relative to atom 1: atom 2 lies on +y, atom 3 in the x-y plane; distances are kept.
  auto rel = [&](int i, int a) { return m.Coords[i][a] - m.Coords[1][a]; };
  EXPECT_NEAR(rel(2, 1), 0, 1e-5);
  EXPECT_NEAR(rel(2, 3), 0, 1e-5);
  EXPECT_NEAR(rel(2, 2), std::sqrt(5.0f), 1e-5);
  EXPECT_NEAR(rel(3, 3), 0, 1e-5);
  EXPECT_NEAR(rel(3, 1) * rel(3, 1) + rel(3, 2) * rel(3, 2), 5, 1e-4);
  // Centred again: the mean is PlotShift in x and y and 0 in z.
  for (int a = 1; a <= 3; ++a) {
    float sum = 0;
    for (int i = 1; i <= 4; ++i) sum += m.Coords[i][a];
    EXPECT_NEAR(sum / 4, a == 1 ? 0.5f : 0.0f, 1e-5) << a;
  }
  // Atom 2's displacement (0, 1, 0) turned with the atoms and kept its length.
  const float dx = m.CartDisp[4][1], dy = m.CartDisp[5][1], dz = m.CartDisp[6][1];
  EXPECT_NEAR(dy, 2 / std::sqrt(5.0f), 1e-5);
  EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 1, 1e-5);
}

TEST(ApplyAtomAlignment, OriginAtomZeroDoesNothing) {
  MoleculeModel m = FourAtoms();
  const MoleculeModel before = m;
  TForm6State dialog{"0", "2", "3"};
  ApplyAtomAlignment(m, dialog);
  for (int i = 1; i <= 4; ++i)
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(m.Coords[i][a], before.Coords[i][a]);
  EXPECT_EQ(dialog.Edit2, "0");
}

TEST(ApplyAtomAlignment, YAtomOnTheXAxisTakesTheRightAngle) {
  MoleculeModel m = FourAtoms();
  SetAtom(m, 2, 3, 1, 1, " C");  // 2 along x from atom 1: y is 0 after the first step
  TForm6State dialog{"1", "2", "4"};
  ApplyAtomAlignment(m, dialog);
  EXPECT_NEAR(m.Coords[2][1] - m.Coords[1][1], 0, 1e-5);
  EXPECT_NEAR(std::fabs(m.Coords[2][2] - m.Coords[1][2]), 2, 1e-5);
}

TEST(ApplyAtomAlignment, RefusesAtomsThatDoNotExistBeforeTurning) {
  const struct {
    TForm6State dialog;
    const char* phrase;
  } cases[] = {
      {{"1", "5", "3"}, "\"Atom on the Y-axis\": atom 5 does not exist"},
      {{"1", "2", "9"}, "\"Atom on the X-axis\": atom 9 does not exist"},
      {{"7", "2", "3"}, "\"Atom at the origin\": atom 7 does not exist"},
      {{"1", "-1", "3"}, "atom -1 does not exist"},
      {{"1", "x", "3"}, "\"Atom on the Y-axis\": 'x' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    MoleculeModel m = FourAtoms();
    TForm6State dialog = c.dialog;
    try {
      ApplyAtomAlignment(m, dialog);
      ADD_FAILURE() << "no error for " << c.phrase;
    } catch (const RenderError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
    EXPECT_EQ(m.Coords[2][2], 3.0f) << "the model was turned for " << c.phrase;
    EXPECT_EQ(m.Coords[1][1], 1.0f);
  }
}

TEST(RotateModel, TurnsOnlyTheTwoAxes) {
  MoleculeModel m = OnePointModel(1, 2, 3);
  RotateModel(m, 1, 2, 0, 1);  // x' = y, y' = -x
  ExpectAllVectors(m, 2, -1, 3);
}

}  // namespace
}  // namespace nmv
