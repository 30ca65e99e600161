// The vibration of one mode as a movie: the frames the on-screen vibration draws, several
// cycles of them, written as MP4 or WebM with progress and cancel.
#pragma once

#include <functional>
#include <string>

#include "appcore/progress.h"
#include "model/molecule_model.h"
#include "output/video_writer.h"
#include "render/image.h"
#include "render/vibration_frames.h"
#include "render/view_transform.h"

namespace nmv {

inline constexpr int kMaxVideoCycles = 1000;

struct VideoRequest {
  std::string path;  // .mp4 or .webm; the extension chooses the format
  int width = 800;   // even, pixels
  int height = 600;
  int fps = 25;    // frames per second, 1..120
  int cycles = 4;  // vibration periods, 1..1000
  double displacementScale = 1;
};

// A period lasts as long as on screen, 16 frames of 0.04 s = 0.64 s, whatever the frame rate:
// round(fps * 0.64) frames, at least 2. At 25 frames per second these are the 16 frames of the
// on-screen vibration and of the animated GIF.
int VideoFramesPerCycle(int fps);
// Frames of the whole movie: cycles x frames per cycle.
int VideoFrameCount(const VideoRequest& request);
// The amplitude of frame `frame` (0-based, any cycle) of a period drawn in `framesPerCycle`
// frames: the triangle wave of the vibration, b * step / 2 - 0.5 with b running evenly from 0 up
// to 8 and back over the period and step = displacementScale * 0.25 in single precision. Equals
// AnimationFramePhase for 16 frames per cycle.
double VideoFramePhase(int frame, int framesPerCycle, double displacementScale);

// Throws SaveError for a request no movie can be written for: a format the name does not give
// (".mp4", ".webm"), an odd or too large size, a rate outside 1..120, cycles outside 1..1000.
void CheckVideoRequest(const VideoRequest& request);

// Told each frame after it is written, on the calling thread (the viewer shows it).
using VideoFrameShown = std::function<void(const Image& frame)>;

// Draws the frames of mode model.SelectedMode as DrawVibrationFrame draws them (with `vt`, the
// fit of the last mode picture, prepared for the movie's size on a copy) and writes them as one
// movie, one frame after another on the calling thread (drawing is about a tenth of the time at
// 720p; the encoder runs threads of its own). `progress` is told the frames written so far out
// of VideoFrameCount after each frame; when it answers false the export stops, nothing is
// written and false is returned. True once the file is written. Needs a QGuiApplication
// (EnsureGuiApplication). Throws SaveError (request, file, FFmpeg) and what DrawVibrationFrame
// throws; the old file of that name is then left as it was.
bool WriteVibrationVideo(const VideoRequest& request, const MoleculeModel& model,
                         const ViewTransform& vt, const FrameOptions& options,
                         const Progress& progress = {}, const VideoFrameShown& shown = {});

}  // namespace nmv
