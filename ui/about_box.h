// The About box (TAboutBox).
#pragma once

#include <QWidget>

namespace nmv {

// "About": not modal, no state; OK closes it.
class TAboutBox : public QWidget {
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  void OKButtonClick();
};

}  // namespace nmv
