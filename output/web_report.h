// The web report: one self-contained HTML page with the molecule, every mode animated, the mode
// table and the band spectrum, to open from a local file in any current browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "model/plot_settings.h"
#include "render/mode_picture.h"
#include "render/view_transform.h"
#include "spectra/band_spectrum.h"

namespace nmv {

// The view and plot options the page follows, as the viewer holds them when the report is made.
struct ReportView {
  PlotSettings settings;    // standard or user-defined picture, colours, widths, cut-off, clip
  PictureFlags flags;       // atom symbols and numbers, the displacement scale
  double zoom = 1;          // "Geometry"
  float shift[2] = {0, 0};  // x, y in Angstrom: PlotShift plus the mouse shift
  int selectedMode = 1;     // the mode shown first
};

// The page's view from the viewer's state: the options and flags as they stand, the zoom of
// "Geometry" and the displacement scale of "Displacement" (lenient: the last values drawn when a
// field holds no number), the shift of the picture, the mode shown (else the spinner's).
ReportView ReportViewOf(const MoleculeModel& model, const ViewTransform& vt,
                        const TForm2State& form, const PlotSettings& settings,
                        const PictureFlags& flags);

// The band spectrum under a file's table, as the band-spectrum job computed it; the page only
// draws it.
struct ReportSpectrumData {
  std::string message;      // why no spectrum is drawn (shown in its place); "" when there is one
  double from = 0, to = 0;  // the grid's ends, cm-1
  std::vector<double> grid, curve;
  std::vector<Stick> sticks;          // the bands at scale * freq, strength * weight as drawn
  std::vector<std::string> warnings;  // said under the figure
};

// The table of the modes, as the mode table of the application layer lays it out.
struct ReportTableRow {
  int mode = 0;
  std::vector<std::string> cells;
};
struct ReportTable {
  std::vector<std::string> headers;
  std::vector<ReportTableRow> rows;
  int bandCharacterColumn = -1;  // the 0-based column of band character words, -1 for none
};

// One loaded calculation of the report. The model's coordinates are taken as they stand, so the
// turns the viewer applied (Rot X/Y/Z, alignment) are the page's starting orientation.
struct ReportFile {
  std::string name;     // shown as the section title (escaped)
  std::string program;  // the program that wrote the file, "" when unknown
  std::string method;   // the method line (route, keywords), "" when unknown
  const MoleculeModel* model = nullptr;
  ReportView view;
  ReportSpectrumData spectrum;  // the band spectrum drawn beside the molecule
  ReportTable table;            // the table of modes under it
};

// What the band spectra of the report are.
struct ReportSpectrum {
  SpectrumKind kind = SpectrumKind::Ir;
  LineShape shape = LineShape::Lorentzian;
  double fwhm = 10;  // cm-1
};

// The page: a title, then one section per file with its heading (name, program, method), the
// animated molecule, its band spectrum as inline SVG (a click on a band selects its mode) and
// its table of modes. `spectrum` names the kind and the line shape under each figure.
// Everything is inline: the page loads nothing. Throws std::invalid_argument for no file or a
// file without a model.
std::string WebReportHtml(const std::vector<ReportFile>& files, const ReportSpectrum& spectrum,
                          const std::string& title);

// Writes WebReportHtml to `path` through a temporary file renamed over it, so a failed write
// leaves an older report whole. Throws SaveError and what WebReportHtml throws.
void WriteWebReport(const std::string& path, const std::vector<ReportFile>& files,
                    const ReportSpectrum& spectrum, const std::string& title);

// Text for HTML content and attribute values: & < > " ' become entities.
std::string EscapeHtml(std::string_view text);

// The model of one file as the page's script reads it: symbols, coordinates, bonds, modes and
// their displacements (numbers with four significant digits), and the view; safe inside a
// <script> element (no "<" appears in it).
std::string ReportDataJson(const ReportFile& file);

// What the heading says of an input file: the program and its version, and the method line,
// read from the start of the file (Gaussian route, ORCA "!" lines, Q-Chem $rem method and basis,
// formatted checkpoint job line, and the banners of the other programs). `fallbackProgram` (the
// format's name) stands when the file names no program. A folder or an unreadable file gives
// the fallback and no method.
struct ReportSource {
  std::string program;
  std::string method;
};
ReportSource DescribeReportSource(const std::string& path, const std::string& fallbackProgram);

}  // namespace nmv
