// Rotations of the model in place: axis turns from the main form, alignment on three atoms.
#include "render/model_turns.h"

#include <cmath>
#include <numbers>
#include <string>

#include "model/number_text.h"
#include "model/post_load.h"
#include "render/render_error.h"

namespace nmv {

namespace {

// Both components are read into doubles before either is written, so the second line still uses
// the old vp: p' = c*p + s*q, q' = c*q - s*p.
void turnPair(float& vp, float& vq, double c, double s) {
  const double p = vp, q = vq;
  vp = static_cast<float>(c * p + s * q);
  vq = static_cast<float>(c * q - s * p);
}

// On a failed parse the field keeps its text for the message. On success the field becomes "0"
// before the value is returned, so earlier fields are already reset when a later one throws.
int32_t readAtomField(std::string& field, const char* caption) {
  const auto v = ParseIntTrimmed(field);
  if (!v)
    throw RenderError(std::string("\"") + caption + "\": '" + field +
                      "' is not a valid integer value");
  field = "0";
  return *v;
}

// The angle that turns a point with components (num on the axis to clear, den on the axis to
// keep) so that num becomes 0; pi/2 when den is too small to divide by.
double alignAngle(float num, float den) {
  // The alignment steps below rely on this: with den near zero the point is turned a quarter turn
  // rather than divided by almost nothing.
  if (std::fabs(den) < 1e-7f) return std::numbers::pi / 2;
  return std::atan(static_cast<double>(num) / den);
}

}  // namespace

void RotateModel(MoleculeModel& model, int p, int q, double c, double s) {
  const int atoms = model.AtomCount;
  const int modes = model.ModeCount;
  // The electric and magnetic dipoles are stored per mode; the coordinates and displacements are
  // stored per atom.
  for (int k = 1; k <= modes; ++k) {
    turnPair(model.ElDipole[k][p], model.ElDipole[k][q], c, s);
    turnPair(model.MagDipole[k][p], model.MagDipole[k][q], c, s);
  }
  for (int i = 1; i <= atoms; ++i) {
    turnPair(model.Coords[i][p], model.Coords[i][q], c, s);
    // CartDisp rows run three per atom, so axis p of atom i is row 3*(i-1)+p; for example, y of
    // atom 2 is row 5.
    const int row = 3 * (i - 1);
    for (int k = 1; k <= modes; ++k)
      turnPair(model.CartDisp[row + p][k], model.CartDisp[row + q][k], c, s);
  }
}

void ApplyAxisRotations(MoleculeModel& model, TForm2State& form) {
  // Slot 0 stays empty so that index k matches axis k (1 = X).
  std::string* fields[4] = {nullptr, &form.Edit8, &form.Edit9, &form.Edit10};
  for (int k = 1; k <= 3; ++k) {
    const double a = ParseLenient(*fields[k]);
    // Angles of 0.01 degrees or less in either sign are skipped.
    if (std::fabs(a) <= 0.01) continue;
    // The cyclic pair of the other two axes: X turns y,z; Y turns z,x; Z turns x,y.
    const int p = k % 3 + 1;
    const int q = p % 3 + 1;
    const double theta = a * std::numbers::pi / 180.0;
    RotateModel(model, p, q, std::cos(theta), -std::sin(theta));
  }
  // All three fields are reset after the loop, including those whose angles were skipped.
  form.Edit8 = "0";
  form.Edit9 = "0";
  form.Edit10 = "0";
}

void ApplyAtomAlignment(MoleculeModel& model, TForm6State& dialog) {
  const int a = readAtomField(dialog.Edit1, "Atom at the origin");
  const int b = readAtomField(dialog.Edit2, "Atom on the Y-axis");
  const int c = readAtomField(dialog.Edit3, "Atom on the X-axis");
  // By this point all three fields have been read and reset, even when the origin atom turns off
  // the alignment.
  if (a < 1) return;
  const int n = model.AtomCount;
  auto refuse = [n](const char* caption, int v) {
    throw RenderError(std::string("\"") + caption + "\": atom " + std::to_string(v) +
                      " does not exist; the molecule has " + std::to_string(n) +
                      " atoms. The molecule was not turned.");
  };
  // Every check throws before any coordinate changes. b and c may be 0.
  if (a > n) refuse("Atom at the origin", a);
  if (b < 0 || b > n) refuse("Atom on the Y-axis", b);
  if (c < 0 || c > n) refuse("Atom on the X-axis", c);

  // The origin is copied first because Coords[a] itself becomes zero partway through the
  // subtraction loop.
  const float origin[4] = {0, model.Coords[a][1], model.Coords[a][2], model.Coords[a][3]};
  for (int i = 1; i <= n; ++i)
    for (int ax = 1; ax <= 3; ++ax) model.Coords[i][ax] -= origin[ax];

  // With t = atan(z/y), z' = cos t*z - sin t*y = 0, which clears atom b's z. The second turn
  // clears its x and leaves b on the y axis. The third turn is in the x-z plane, so it leaves the
  // y axis fixed and clears atom c's z.
  double t = alignAngle(model.Coords[b][3], model.Coords[b][2]);
  RotateModel(model, 2, 3, std::cos(t), std::sin(t));
  t = alignAngle(model.Coords[b][1], model.Coords[b][2]);
  RotateModel(model, 2, 1, std::cos(t), std::sin(t));
  t = alignAngle(model.Coords[c][3], model.Coords[c][1]);
  RotateModel(model, 1, 3, std::cos(t), std::sin(t));

  // This moves the molecule again, so atom a does not stay at the origin.
  CentreMolecule(model);
}

}  // namespace nmv
