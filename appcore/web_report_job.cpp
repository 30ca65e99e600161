// The web report's sections.
#include "appcore/web_report_job.h"

#include <filesystem>

#include "appcore/band_spectrum_job.h"
#include "appcore/mode_table.h"
#include "vibrations/band_character.h"

namespace nmv {

ReportFile ReportFileOf(const MoleculeModel& model, const std::string& path,
                        const std::string& formatCaption, const ReportView& view,
                        const TspectraformState& chooser, const ReportSpectrum& spectrum) {
  ReportFile f;
  // The heading keeps only the file name; the folders of `path` are dropped.
  f.name = std::filesystem::path(path).filename().string();
  const ReportSource source = DescribeReportSource(path, formatCaption);
  f.program = source.program;
  f.method = source.method;
  f.model = &model;
  f.view = view;

  BandSpectrumPanelState panel;
  panel.kind = spectrum.kind;
  panel.shape = spectrum.shape;
  panel.fwhm = spectrum.fwhm;
  const BandSpectrumPanelView v = ComputeBandSpectrumView(model, chooser, panel, nullptr);
  ReportSpectrumData& data = f.spectrum;
  // An empty grid means no spectrum could be drawn. The view's message, or a default text, stands
  // in for the figure.
  if (v.grid.empty()) {
    data.message = v.message.empty() ? "no band spectrum" : v.message;
  } else {
    data.from = v.settings.from;
    data.to = v.settings.to;
    data.grid = v.grid;
    data.curve = v.curve;
    // Each stick is taken by copy, so the view's sticks are unchanged. Frequencies are scaled and
    // strengths weighted: 1000 cm-1 at scale 0.96 becomes 960.
    for (Stick st : v.sticks) {
      st.freq *= v.settings.scale;
      st.strength *= st.weight;
      data.sticks.push_back(st);
    }
    // A message that comes with a drawn grid becomes a warning beside the figure.
    if (!v.message.empty()) data.warnings.push_back(v.message);
  }

  const ModeTable table = BuildModeTable(model, BandCharacterTexts(model));
  f.table.headers = table.headers;
  // If several columns carry the band character the last one is kept; with none, the field keeps
  // its default.
  for (std::size_t c = 0; c < table.columns.size(); ++c)
    if (table.columns[c] == ModeTableColumn::BandCharacter)
      f.table.bandCharacterColumn = static_cast<int>(c);
  for (const ModeTableRow& row : table.rows) {
    ReportTableRow r;
    r.mode = row.mode;
    // Only each cell's text goes into the report row.
    for (const ModeTableCell& cell : row.cells) r.cells.push_back(cell.text);
    f.table.rows.push_back(std::move(r));
  }
  return f;
}

}  // namespace nmv
