// The message boxes.
#include "ui/message_box.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace nmv {

namespace {

// Of the screen's available width, what the text may take before it wraps.
constexpr double kScreenShare = 0.8;

}  // namespace

MessageTextWidth MessageTextWidthFor(const QLabel& label, int limit) {
  const QFontMetrics fm(label.font());
  int widest = 0;
  for (const QString& line : label.text().split(QLatin1Char('\n')))
    widest = std::max(widest, fm.horizontalAdvance(line));
  // A pixel or two of slack: the label lays the text out with the same metrics, rounded.
  widest += 2;
  if (widest <= limit) return {widest, false};
  return {limit, true};
}

std::unique_ptr<QDialog> MakeMessageBox(QWidget* parent, MessageKind kind, const QString& text) {
  auto box = std::make_unique<QDialog>(parent);
  box->setObjectName(QStringLiteral("MessageBox"));
  box->setWindowTitle(QStringLiteral("nmv"));
  box->setModal(true);
  // A box of fixed size: a title and a close button, nothing to minimise or maximise.
  box->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* icon = new QLabel(box.get());
  icon->setObjectName(QStringLiteral("Icon"));
  const QStyle::StandardPixmap which =
      kind == MessageKind::Error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
  const int iconSize = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
  icon->setPixmap(box->style()->standardIcon(which, nullptr, box.get()).pixmap(iconSize));
  icon->setAlignment(Qt::AlignTop);

  auto* label = new QLabel(box.get());
  label->setObjectName(QStringLiteral("Text"));
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);

  QScreen* screen =
      parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  const int available = screen ? screen->availableGeometry().width() : 1024;
  // The icon, the margins and the spacing take their share of the box.
  const int limit = std::max(200, static_cast<int>(available * kScreenShare) - iconSize - 60);
  const MessageTextWidth w = MessageTextWidthFor(*label, limit);
  // QLabel wraps at blanks only; a word longer than the line stays whole.
  label->setWordWrap(w.wraps);
  label->setMinimumWidth(w.width);
  if (w.wraps) label->setMaximumWidth(w.width);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
  QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(label, 1);
  auto* column = new QVBoxLayout(box.get());
  column->addLayout(row);
  column->addWidget(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);
  return box;
}

}  // namespace nmv
