// The overlap matrix of two sets of normal modes as a heat map: modes of B across, modes of A
// upwards, darker for larger overlaps, the assigned pairs under the mark circled.
#pragma once

#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace nmv {

struct OverlapHeatMap {
  std::string title;
  std::string labelA = "mode of A", labelB = "mode of B";
  int rows = 0;                   // modes of A, drawn from the bottom up
  int cols = 0;                   // modes of B, drawn from left to right
  std::vector<double> overlap;    // rows x cols, row-major, 0..1
  std::vector<int> pairedColumn;  // for every row the column it is assigned (0-based), -1 none
  double lowOverlap = 0.8;        // assigned pairs under this are circled
};

// Where the matrix lies on the surface, for hit tests: cell (row, col) covers the pixels
// CellLeft(col)..CellLeft(col + 1) - 1 across and CellTop(row + 1) + 1..CellTop(row) upwards.
struct HeatMapFrame {
  int left = 0, top = 0, right = 0, bottom = 0;  // the plot area, right and bottom just outside
  int rows = 0, cols = 0;
  int CellLeft(int col) const;    // pixel x where column col starts (col = cols: the right edge)
  int CellBottom(int row) const;  // pixel y just below row (row = rows: the top edge)
  // The cell under a pixel, -1 outside the matrix.
  int ColAt(int x) const;
  int RowAt(int y) const;
};

// The colour of an overlap (clamped to 0..1), 0x00BBGGRR: white at 0 through yellow and orange
// to dark red at 1.
int32_t OverlapColour(double overlap);

// Draws the heat map over the whole surface (white background) with axes numbered by mode,
// a colour bar and the title; returns the frame. When the matrix has more cells than the plot
// area has pixels, each pixel shows the largest overlap of the cells it covers, and cells under
// 0.02 are left white, so that large matrices stay small as vector files.
HeatMapFrame DrawOverlapHeatMap(DrawingSurface& surface, const OverlapHeatMap& map);

}  // namespace nmv
