// The viewer's message boxes: as wide as their text needs, up to most of the screen, so that a
// path or a FILE:LINE:COLUMN message with its quoted text reads on one line.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QWidget;

namespace nmv {

enum class MessageKind { Error, Information };

// The box that shows `text` over `parent`, captioned "nmv", with an OK button. The text is
// plain and selectable (a path can be copied). Its lines keep their length up to 80% of the
// screen's available width; beyond that the text wraps at blanks only, never inside a word.
std::unique_ptr<QDialog> MakeMessageBox(QWidget* parent, MessageKind kind, const QString& text);

// The width the text gets in the box, in pixels, and whether it wraps: the widest line, or
// `limit` and wrapping when the widest line is wider.
struct MessageTextWidth {
  int width = 0;
  bool wraps = false;
};
MessageTextWidth MessageTextWidthFor(const QLabel& label, int limit);

}  // namespace nmv
