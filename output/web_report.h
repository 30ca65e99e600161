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

// One loaded calculation of the report. The model's coordinates are taken as they stand, so the
// turns the viewer applied (Rot X/Y/Z, alignment) are the page's starting orientation.
struct ReportFile {
  std::string name;     // shown as the section title (escaped)
  std::string program;  // the program that wrote the file, "" when unknown
  std::string method;   // the method line (route, keywords), "" when unknown
  const MoleculeModel* model = nullptr;
  ReportView view;
  TspectraformState chooser;  // the Gaussian columns the spectrum takes its sticks from
  // Band character per mode, [1..ModeCount] (element 0 unused). Empty: the table has no band
  // character column. Filled by the band-character analysis where it is available.
  std::vector<std::string> bandCharacter;
};

// The band spectrum drawn under each table.
struct ReportSpectrum {
  SpectrumKind kind = SpectrumKind::Ir;
  LineShape shape = LineShape::Lorentzian;
  double fwhm = 10;  // cm-1
};

// The page: a title, then one section per file with its heading (name, program, method), the
// animated molecule, the band spectrum as inline SVG (a click on a band selects its mode) and
// the table of modes (number, frequency, D, R, Raman activity). Everything is inline: the page
// loads nothing. Throws std::invalid_argument for no file or a file without a model.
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
