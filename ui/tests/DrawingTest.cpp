// Drawing on an image, as a printed page or a screen does.
#include "PIMDC.h"

#include "ColorRef.h"
#include "CodePage.h"
#include "VAVARaraze.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Checks drawing by its result: the first two tests paint a small QImage, end the painting and
// compare chosen pixels as colour values. CPIMDC is used in two ways there, opened on the image
// with Begin and End, or wrapped round a QPainter that the test itself ends. The title bar test
// reads its pixel back from the window's icon. The last test needs a shown window, because the
// edit commands find their target through the keyboard focus.
TEST(PIMDC, LinesEdgesAndTextCellsLandOnTheImage) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::black);
  CPIMDC dc;
  ASSERT_TRUE(dc.Begin(&image));
  dc.GetPainter()->setBackground(Qt::white);
  dc.Line(0, 5, 39, 5, RGB(255, 0, 0), 1, 0);
  // One call gives two rows: the shadow colour on the given line, y 10, and the light colour just
  // below it, y 11.
  dc.DrawHorizonEdge(QPoint(0, 10), QPoint(39, 10));
  dc.DrawTextRect(QRect(0, 20, 40, 20), std::string(), DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);
  dc.End();
  EXPECT_EQ(ToColorRef(image.pixelColor(20, 5)), RGB(255, 0, 0));
  EXPECT_EQ(ToColorRef(image.pixelColor(20, 10)), CPIMDC::ShadowColor());
  EXPECT_EQ(ToColorRef(image.pixelColor(20, 11)), CPIMDC::LightColor());
  // An empty text blanks its cell and nothing outside it.
  EXPECT_EQ(ToColorRef(image.pixelColor(20, 30)), RGB(255, 255, 255));
  EXPECT_EQ(ToColorRef(image.pixelColor(20, 15)), RGB(0, 0, 0));
}

TEST(PIMDC, TitleCellTakesItsColourAndText) {
  QImage image(60, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  CPIMDC dc(&painter);
  dc.DrawTitleRect(RGB(0, 0, 255), QRect(0, 0, 60, 30), Utf8ToCp932("１月"), DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1);
  painter.end();
  EXPECT_EQ(ToColorRef(image.pixelColor(3, 3)), RGB(0, 0, 255));
  int dark = 0;  // the text: dark pixels inside the cell
  // Pure blue has a lightness of 127, well above 60, so the cell's fill adds nothing to the count.
  for (int x = 5; x < 55; ++x)
    for (int y = 5; y < 25; ++y) dark += image.pixelColor(x, y).lightness() < 60;
  EXPECT_GT(dark, 5);
}

TEST(PIMDC, TitleBarColourGoesToTheWindowIcon) {
  QWidget frame;
  CPIMDC::DrawTitlebarDb(&frame, RGB(200, 30, 60));
  EXPECT_EQ(frame.property("korvDbColor").toUInt(), RGB(200, 30, 60));
  const QImage icon = frame.windowIcon().pixmap(16, 16).toImage();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(ToColorRef(icon.pixelColor(8, 8)), RGB(200, 30, 60));
  // A database without a colour of its own: no black square, the program's icon.
  CPIMDC::DrawTitlebarDb(&frame, 0);
  // Equal cache keys mean the same icon, not merely one that looks alike.
  EXPECT_EQ(frame.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST(EditCommands, ActOnTheFocusedEdit) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit(QStringLiteral("予定表"));
  auto* memo = new QPlainTextEdit;
  memo->setReadOnly(true);
  memo->setPlainText(QStringLiteral("読むだけ"));
  layout->addWidget(line);
  layout->addWidget(memo);
  window.show();
  QApplication::setActiveWindow(&window);
  line->setFocus();
  // Focus comes through the event loop once the window is active, so the commands would find no
  // edit if asked at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == line; }));

  VAVARaraze edits(nullptr);
  EXPECT_EQ(edits.FindEditMap(), line);
  line->deselect();
  EXPECT_EQ(edits.CanEditCut(), MF_GRAYED);
  EXPECT_EQ(edits.CanEditSelectAll(), MF_ENABLED);
  ASSERT_TRUE(edits.EditSelectAll());
  EXPECT_EQ(edits.CanEditCut(), MF_ENABLED);
  ASSERT_TRUE(edits.EditCut());
  EXPECT_TRUE(line->text().isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("予定表"));
  EXPECT_EQ(edits.CanEditUndo(), MF_ENABLED);
  // The cut left the field empty and its text on the clipboard, so the paste alone accounts for
  // the text checked next.
  ASSERT_TRUE(edits.EditPaste());
  EXPECT_EQ(line->text(), QStringLiteral("予定表"));

  // A read-only edit offers copy but no cut or paste.
  memo->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == memo; }));
  // With text selected, the greyed cut below can only come from the edit being read-only.
  ASSERT_TRUE(edits.EditSelectAll());
  EXPECT_EQ(edits.CanEditCopy(), MF_ENABLED);
  EXPECT_EQ(edits.CanEditCut(), MF_GRAYED);
  // The clipboard still holds the text cut from the line edit, so an empty clipboard is not the
  // reason here.
  EXPECT_EQ(edits.CanEditPaste(), MF_GRAYED);
  EXPECT_FALSE(edits.EditCut());
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("読むだけ"));
}

}  // namespace
