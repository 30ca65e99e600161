// The About box: the program's name and a few lines about it.
#include "ui/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nmv {

// The Qt::Dialog flag makes the box its own window even when it has a parent.
TAboutBox::TAboutBox(QWidget* parent) : QWidget(parent, Qt::Dialog) {
  setObjectName("TAboutBox");
  setWindowTitle("About");
  auto* top = new QVBoxLayout(this);
  // NMV_VERSION_TEXT must expand to a string literal, because it is joined to "nmv " at compile
  // time.
  auto* name = new QLabel("nmv " NMV_VERSION_TEXT, this);
  name->setObjectName("ProductName");
  QFont f = name->font();
  f.setBold(true);
  // Scales the label's default size, for example 9 pt becomes 12.6 pt.
  f.setPointSizeF(f.pointSizeF() * 1.4);
  name->setFont(f);
  name->setAlignment(Qt::AlignCenter);
  top->addWidget(name);
  auto* text = new QLabel(
      "The normal-mode viewer.\n\nShows the normal modes of harmonic "
      "vibrational calculations:\n"
      "displacements, transition dipoles, kinetic energies and spectra.",
      this);
  text->setObjectName("Comments");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  // Stretch 1 gives all spare height to the text, so the title stays at the top and OK stays at
  // the bottom.
  top->addWidget(text, 1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  // Being the default button, OK is pressed by Enter.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  top->addWidget(ok, 0, Qt::AlignHCenter);
  setMinimumSize(298, 213);
  resize(298, 213);
  // Centres the box on its screen's free area. For a free area of 0,0,1920x1040 and a 298x213 box,
  // the position is (959,519) - (148,106) = (811,413). There is no move when screen() gives null.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TAboutBox::OKButtonClick() {
  // Without WA_DeleteOnClose, close only hides the box, and the same object can be shown again.
  close();
}

}  // namespace nmv
