// Turns of the molecule itself: the Rot X/Y/Z fields and the alignment on three atoms.
#pragma once

#include "model/alignment_form.h"
#include "model/form_state.h"
#include "model/molecule_model.h"

namespace nmv {

// One plane rotation of every vector of the model (coordinates of atoms 1..AtomCount, their
// displacement vectors in modes 1..ModeCount, the electric and magnetic dipoles of those
// modes): v_p' = c*v_p + s*v_q, v_q' = c*v_q - s*v_p on the axes p, q (1 = x, 2 = y, 3 = z).
// Sums in double, stored as float32.
void RotateModel(MoleculeModel& model, int p, int q, double c, double s);

// Reads "Rot X", "Rot Y", "Rot Z" (form.Edit8..Edit10, degrees, lenient parse), turns the
// model by each angle above 0.01 degrees about the fixed axes in the order X, Y, Z, then sets
// all three fields to "0".
void ApplyAxisRotations(MoleculeModel& model, TForm2State& form);

// Reads the alignment dialog's atom numbers (each field set back to "0" right after it is
// read). Origin atom below 1: nothing more. Otherwise puts the origin atom at the origin, the
// Y-axis atom on the y axis and the X-axis atom into the x-y plane, then centres the molecule
// again (CentreMolecule, PlotShift included).
// Throws RenderError, before anything turns, for a field that is not an integer, an origin
// atom above AtomCount, or a Y-axis or X-axis atom outside 0..AtomCount (0 names no atom and
// makes its angles pi/2).
void ApplyAtomAlignment(MoleculeModel& model, TForm6State& dialog);

}  // namespace nmv
