// Where the viewer's dialogs open and how wide, decided once here rather than by each window.
#pragma once

class QWidget;

namespace nmv {

// Moves `window` so that it is centred on its parent's window (on the screen when it has none),
// kept within the screen's available area.
void CentreOnParent(QWidget& window);

// The outer width a window needs for its whole caption to show in a title bar: the caption in
// a bold title font plus room for the window menu icon and the title bar's buttons.
int TitleWidth(const QWidget& window);

}  // namespace nmv
