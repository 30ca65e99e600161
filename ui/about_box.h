// The About box (TAboutBox).
#pragma once

#include <QWidget>

#include "ui/viewer_services.h"

namespace nmv {

// "About": not modal, no state; OK closes it.
class TAboutBox : public QWidget {
 public:
  explicit TAboutBox(ViewerServices& services, QWidget* parent = nullptr);
  void OKButtonClick();
};

}  // namespace nmv
