// The message boxes: a long path or FILE:LINE:COLUMN message on one line up to most of the
// screen's width, wrapped at blanks only beyond it.
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace nmv {
namespace {

QLabel* textOf(QDialog& box) {
  return box.findChild<QLabel*>("Text");
}

TEST(MessageBox, ALongPathMessageIsNotWrappedAtFiveHundredPixels) {
  const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
  // A load error as the readers write it, a little wider than the 500 pixels a standard box
  // wraps at, and narrower than four fifths of the screen.
  QString message = "/data/project/runs/ethylene/freq.log:1234:17: expected a number, found \"";
  QLabel probe;
  const QFontMetrics fm(probe.font());
  while (fm.horizontalAdvance(message + "\"") <= 510) message += 'x';
  message += '"';
  ASSERT_LT(fm.horizontalAdvance(message), screen * 8 / 10 - 100);

  auto box = MakeMessageBox(nullptr, MessageKind::Error, message);
  EXPECT_EQ(box->windowTitle(), "nmv");
  box->show();
  QApplication::processEvents();
  QLabel* text = textOf(*box);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), message);
  EXPECT_FALSE(text->wordWrap());
  EXPECT_GE(text->width(), QFontMetrics(text->font()).horizontalAdvance(message));
  EXPECT_LE(box->frameGeometry().width(), screen);
  EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST(MessageBox, BeyondFourFifthsOfTheScreenTheTextWrapsAtBlanksOnly) {
  const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
  const QString word = "/a/very/long/folder/name/that/must/stay/whole";
  QString message;
  for (int i = 0; i < 20; ++i) message += word + ' ';
  auto box = MakeMessageBox(nullptr, MessageKind::Information, message.trimmed());
  box->show();
  QApplication::processEvents();
  QLabel* text = textOf(*box);
  EXPECT_TRUE(text->wordWrap());
  EXPECT_LE(box->width(), screen * 8 / 10);
  // Each line holds whole words: the label is at least one word wide and as tall as a few lines.
  const QFontMetrics fm(text->font());
  EXPECT_GE(text->width(), fm.horizontalAdvance(word));
  EXPECT_GE(text->height(), 2 * fm.height());

  // Short messages keep a small box.
  auto small = MakeMessageBox(nullptr, MessageKind::Information, "Written:\n/tmp/a.xyz");
  small->show();
  QApplication::processEvents();
  EXPECT_FALSE(textOf(*small)->wordWrap());
  EXPECT_LT(small->width(), 500);
}

}  // namespace
}  // namespace nmv
