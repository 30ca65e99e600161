// The comparison of two calculations as the window and the command show and write it.
#include "appcore/mode_comparison_job.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "derived/mode_pair_table.h"
#include "model/file_extension.h"
#include "model/number_text.h"
#include "model/replacing_file.h"
#include "output/png_file.h"
#include "render/qpainter_surface.h"

namespace nmv {

ModeComparisonView CompareLoaded(const MoleculeModel& a, const MoleculeModel& b,
                                 const std::string& nameA, const std::string& nameB,
                                 bool matchAtoms) {
  ModeComparisonView v;
  v.nameA = nameA;
  v.nameB = nameB;
  v.atoms = a.AtomCount;
  v.comparison = CompareModes(a, b, matchAtoms);
  // The pairs come from the comparison and the summary from the pairs, so these two steps must
  // follow CompareModes in this order.
  v.pairs = ModePairs(v.comparison);
  v.summary = SummaryOf(v.pairs);
  return v;
}

std::string ComparisonHeader(const ModeComparisonView& v) {
  const ModeComparison& c = v.comparison;
  // Each side's mode count is the size of its frequency list, and the RMSD is printed with 4
  // decimals.
  return "A: " + v.nameA + ", " + std::to_string(c.freqA.size()) + " modes\n" + "B: " + v.nameB +
         ", " + std::to_string(c.freqB.size()) + " modes\n" + std::to_string(v.atoms) + " atoms " +
         (c.alignment.reordered ? "matched by element and distance" : "taken in the same order") +
         "; RMSD after laying B onto A " + FixedText(c.alignment.fit.rmsd, 4) + " A\n";
}

OverlapHeatMap HeatMapOf(const ModeComparisonView& v) {
  OverlapHeatMap m;
  // kLowOverlap goes into the title with one decimal and into lowOverlap, so the title and the
  // circles use the same threshold.
  m.title = "mode overlaps: A " + v.nameA + ", B " + v.nameB + " (circled: pairs under " +
            FixedText(kLowOverlap, 1) + ")";
  m.labelA = "mode of A";
  m.labelB = "mode of B";
  m.rows = v.comparison.overlap.rows;
  m.cols = v.comparison.overlap.cols;
  m.overlap = v.comparison.overlap.score;
  // pairedColumn takes modeOfB, the mode of B paired with each mode of A, which marks the cells to
  // circle.
  m.pairedColumn = v.comparison.modeOfB;
  m.lowOverlap = kLowOverlap;
  return m;
}

std::vector<CompareTableRow> CompareTableRows(const ModeComparisonView& v) {
  std::vector<CompareTableRow> rows;
  for (const ModePair& p : v.pairs) {
    CompareTableRow r;
    // A missing side (mode 0) shows "-", and the difference and overlap need both sides; modeA 3
    // at 1000.0 and modeB 4 at 1002.5 give "2.50", and a Low pair gets " *" after its overlap.
    r.cells = {p.modeA > 0 ? std::to_string(p.modeA) : "-",
               p.modeA > 0 ? FixedText(p.freqA, 2) : "-",
               p.modeB > 0 ? std::to_string(p.modeB) : "-",
               p.modeB > 0 ? FixedText(p.freqB, 2) : "-",
               p.Paired() ? FixedText(p.freqB - p.freqA, 2) : "-",
               p.Paired() ? FixedText(p.overlap, 3) + (p.Low() ? " *" : "") : "-"};
    r.low = p.Low();
    // modeA stays 0 for a row of B only, so such a row names no mode of A to show.
    r.modeA = p.modeA;
    rows.push_back(std::move(r));
  }
  return rows;
}

bool IsComparisonFileName(const std::string& path) {
  const std::string e = LowerCaseExtension(path);
  return e == ".csv" || e == ".svg" || e == ".pdf" || e == ".png";
}

void WriteComparisonFile(const std::string& path, const ModeComparisonView& v, int width,
                         int height) {
  const std::string ext = LowerCaseExtension(path);
  // CSV is handled first because it needs no drawing: it is written before the extension check and
  // without the GUI application.
  if (ext == ".csv") {
    const std::string text = ModePairCsvText(v.pairs);
    WriteBytesReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
    return;
  }
  if (!IsComparisonFileName(path))
    throw std::runtime_error("cannot tell the format of " + path +
                             "; use .csv, .svg, .pdf or .png");
  const OverlapHeatMap map = HeatMapOf(v);
  // The GUI application is made ready only here, once the extension is known to be one of the
  // picture kinds.
  EnsureGuiApplication();
  // PNG is drawn as pixels on an image of width x height, while SVG and PDF get the same heat map
  // as shapes, with the map's title passed on.
  if (ext == ".png") {
    ImageSurface surface(width, height);
    DrawOverlapHeatMap(surface, map);
    SavePng(path, surface.ToImage());
  } else {
    WriteBytesReplacing(
        path,
        DrawVectorPicture(ext == ".svg" ? VectorFormat::Svg : VectorFormat::Pdf, width, height,
                          map.title, [&](DrawingSurface& s) { DrawOverlapHeatMap(s, map); }));
  }
}

}  // namespace nmv
