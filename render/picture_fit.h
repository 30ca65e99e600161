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

// Makes the picture smaller by `factor` (0 < factor <= 1) about the picture's centre: ScaleX and
// ScaleY are multiplied by it and the offsets move so that the centre stays where it is. The box
// of the atoms (Box*) is kept as the fit left it.
void ShrinkFitAboutCentre(ViewTransform& vt, double factor);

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

// The factor ShrinkFitAboutCentre needs so that `e` fits `room` on the sides where the atoms lie
// inside it (1 when nothing sticks out), and how many pixels stick out on those sides.
double ShrinkFactorToFit(const DrawnExtent& e, const Rect& room, double centreX, double centreY,
                         int* overshoot);

// Shrinks the fit (ShrinkFitAboutCentre) until what `measure` reports lies inside `room`, side by
// side: a side is only held when the atoms themselves lie inside the room on that side, so a
// zoom that puts atoms beyond the edge stays as the user set it. Nothing changes when the drawing
// already fits, so small arrows and dipoles leave the atoms exactly where the fit put them.
// Measures at most a dozen times; gives up when shrinks gain nothing (text wider than the room). Passes on what `measure` throws.
template <typename Measure>
void KeepDrawingInside(ViewTransform& vt, const Rect& room, Measure&& measure) {
  int last = -1;
  int stalls = 0;
  for (int round = 0; round < 12; ++round) {
    const DrawnExtent e = measure();
    int overshoot = 0;
    double k =
        ShrinkFactorToFit(e, room, vt.PictureWidth / 2.0, vt.PictureHeight / 2.0, &overshoot);
    if (k >= 1) return;
    if (last >= 0 && overshoot >= last) {
      // Parts that keep their size in pixels (text, pen widths, the stereo images' offsets) or
      // rounding ate the last shrink: push harder, and give up on what no shrink can fit.
      if (++stalls > 3) return;
      k = std::max(0.5, 1 - (1 - k) * (1 << stalls));
    }
    last = overshoot;
    ShrinkFitAboutCentre(vt, k);
  }
}

}  // namespace nmv
