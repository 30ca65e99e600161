// Fitting the molecule into the picture: size of the target, zoom, scales and offsets.
#pragma once

#include <algorithm>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "render/drawing_surface.h"
#include "render/view_transform.h"

namespace nmv {

// PictureWidth / PictureHeight become the target's size in pixels (the plot window's client
// area, the printer page in printer dots, or the export bitmap).
void SetPictureSize(ViewTransform& vt, const DrawingSurface& target);
void SetPictureSize(ViewTransform& vt, int width, int height);

// Reads the zoom from "Geometry" (form.Edit6, strict), takes the box of the atoms in x and y
// less PlotShift and MouseShift (widened to 2 Angstrom when narrower than 0.1), and sets
// Zoom, Box*, ScaleX/OffsetX, ScaleY/OffsetY so that the box is centred, keeps its aspect and
// its limiting side spans Zoom/2 of the picture.
// Throws RenderError when no molecule is loaded or the zoom text is not a number.
void FitToPicture(const MoleculeModel& model, ViewTransform& vt, const TForm2State& form);

// Moves the whole picture: each point p of it goes to factor * (p - c) + c + (dx, dy), c being
// the picture's centre. ScaleX and ScaleY are multiplied by `factor` (0 < factor <= 1) and the
// offsets follow. The box of the atoms (Box*), which the plot file reuses, stays as the fit left
// it.
void MoveFit(ViewTransform& vt, double factor, double dx, double dy);

// The part of the picture a mode picture may draw in: the whole picture, less the band of the
// mode texts (from 0.875 of the height down) when they are shown. Right and bottom are the
// largest coordinates allowed.
Rect PictureRoom(const ViewTransform& vt, bool modeTexts);

// What a measuring pass of a picture found, in pixels at the current fit.
struct DrawnExtent {
  bool any = false;
  Rect drawn;  // everything the molecule part of the picture paints (arrows and dipoles too)
  Rect atoms;  // the atoms' own screen points
};

// A move of the fit (MoveFit) and how far the drawing reached beyond the room before it.
struct FitMove {
  bool needed = false;
  double factor = 1;
  double dx = 0, dy = 0;
  int overshoot = 0;  // pixels beyond the room, summed over the sides that count
};

// The move that brings a drawing that reaches beyond `room` inside `target` (the room less a
// margin), axis by axis: only an axis on which the atoms themselves lie inside the room counts,
// so a zoom that puts atoms beyond the edge stays as the user set it. On such an axis the
// drawing is made as small as `target` where it is larger, then shifted by the least that
// brings it inside. No move is needed while the drawing lies inside the room.
FitMove FitMoveInto(const DrawnExtent& e, const Rect& room, const Rect& target, double centreX,
                    double centreY);

// Moves the fit until what `measure` reports lies inside `room`, aiming at the room less a
// margin of a fiftieth of the picture's smaller side. Nothing changes when the drawing already
// lies inside the room, so arrows and dipoles that fit leave the atoms exactly where the fit put
// them. Parts that keep their size in pixels (text, pen widths, the offsets of the stereo images)
// do not shrink with the picture, so the drawing is measured again after each move, at most a
// dozen times; what no shrink can fit (text wider than the room) is given up. Passes on what
// `measure` throws.
template <typename Measure>
void KeepDrawingInside(ViewTransform& vt, const Rect& room, Measure&& measure) {
  const int margin = std::max(2, std::min(vt.PictureWidth, vt.PictureHeight) / 50);
  Rect target{room.left + margin, room.top + margin, room.right - margin, room.bottom - margin};
  if (target.right <= target.left || target.bottom <= target.top) target = room;
  int last = -1;
  int stalls = 0;
  for (int round = 0; round < 12; ++round) {
    FitMove move =
        FitMoveInto(measure(), room, target, vt.PictureWidth / 2.0, vt.PictureHeight / 2.0);
    if (!move.needed) return;
    if (last >= 0 && move.overshoot >= last) {
      // The last move gained nothing: shrink harder, and give up after a few tries.
      if (++stalls > 3) return;
      move.factor = std::max(0.5, 1 - (1 - move.factor) * (1 << stalls)) - 0.01 * stalls;
    }
    last = move.overshoot;
    MoveFit(vt, move.factor, move.dx, move.dy);
  }
}

}  // namespace nmv
