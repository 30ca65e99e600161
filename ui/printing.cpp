// Printing the picture.
#include "ui/printing.h"

#include <QPageLayout>
#include <QPrinter>
#include <stdexcept>

#include "appcore/refresh_picture.h"
#include "render/qpainter_surface.h"
#include "ui/platform_dialogs.h"

namespace nmv {

namespace {

// Clears DrawToPrinter on every way out, so a failed job never sends later pictures to the
// printer.
struct PrinterFlag {
  // The constructor sets the flag and the destructor clears it. Copying is deleted, so exactly one
  // object clears it.
  explicit PrinterFlag(ViewTransform& vt) : vt_(vt) { vt_.DrawToPrinter = true; }
  ~PrinterFlag() { vt_.DrawToPrinter = false; }
  PrinterFlag(const PrinterFlag&) = delete;
  PrinterFlag& operator=(const PrinterFlag&) = delete;
  ViewTransform& vt_;
};

}  // namespace

bool PrintPicture(QWidget* parent, QPrinter& printer, ViewerState& state,
                  const PictureHooks& hooks) {
  // Checked before the dialog, so with nothing loaded no dialog appears.
  if (state.model.AtomCount < 1 || state.model.ModeCount < 1) throw NothingLoadedError();
  // Set before the dialog, so the dialog offers landscape as its default.
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!RunPrintDialog(parent, printer)) return false;
  // Only a native printer is checked for validity; output to a file skips this.
  if (printer.outputFormat() == QPrinter::NativeFormat && !printer.isValid())
    throw std::runtime_error("No printer is available: install a printer or print to a file.");
  PrinterFlag flag(state.vt);
  QPainterSurface page(printer);
  // The message names the output file, or the printer when the job prints to no file.
  if (!printer.paintingActive())
    throw std::runtime_error("The print job could not start on " +
                             (printer.outputFileName().isEmpty()
                                  ? printer.printerName().toStdString()
                                  : printer.outputFileName().toStdString()) +
                             ".");
  try {
    ApplyPendingTurns(state);
    RefreshPicture(page, PictureTarget::Printer, state, hooks);
  } catch (...) {
    // The partial job is dropped and the same exception goes on; the flag's destructor still
    // clears DrawToPrinter.
    printer.abort();
    throw;
  }
  return true;
}

}  // namespace nmv
