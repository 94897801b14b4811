// Numbered boxes: which text a number shows, the buttons a type gives, the
// answer that reaches the caller, and the real box's default button.
#include "BoxRequest.h"
#include "BoxTextLines.h"
#include "CodePage.h"
#include "EngineStatus.h"
#include "MessageTable.h"
#include "NumberedBox.h"
#include "TextBox.h"
#include "VAVARaraze.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {


// Answers every box with a fixed button and keeps what it was asked.
class AnsweringBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = SetBoxAnswerer([this](const CBoxRequest& r) {
      asked.push_back(r);
      return answer;
    });
  }
  void TearDown() override {
    SetBoxAnswerer(m_previous);
    CMessageTable::Instance().UnregisterModuleTexts("schedule");
    CMessageTable::Instance().UnregisterModuleTexts("address");
  }

  std::vector<CBoxRequest> asked;
  int answer = IDOK;

 private:
  BoxAnswerer m_previous;
};

TEST_F(AnsweringBoxes, ModuleNumbersShowTheModulesTextAndOthersTheLibrarys) {
  CMessageTable& table = CMessageTable::Instance();
  ASSERT_TRUE(table.RegisterModuleTexts("schedule", {{100, Sj("開始日が終了日より後にあります")}}));
  ASSERT_TRUE(table.RegisterModuleTexts("address", {{61447, Sj("アドレス1件が起動できません。")}}));

  VAVARaraze boxes(nullptr);
  boxes.WarnMessageBox(100, MB_OK);
  boxes.ErrorMessageBoxDec(61447, 0, 18510000);
  boxes.WarnMessageBox(803, MB_YESNO | MB_DEFBUTTON2);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].text, Sj("開始日が終了日より後にあります"));
  EXPECT_EQ(asked[1].text, Sj("アドレス1件が起動できません。\n（エラーコード 18510000）"));
  EXPECT_EQ(asked[1].kind, BoxKind::Error);
  EXPECT_EQ(asked[2].text, *CMessageTable::LibraryText(803));

  // Once the module is gone its number falls back to the library (none for 100).
  table.UnregisterModuleTexts("schedule");
  boxes.InfoMessageBox(100);
  EXPECT_NE(asked[3].text.find(Sj("メッセージ番号 100")), std::string::npos);
}

TEST_F(AnsweringBoxes, TwoModulesCannotHoldOneNumber) {
  CMessageTable& table = CMessageTable::Instance();
  ASSERT_TRUE(table.RegisterModuleTexts("schedule", {{100, "a"}, {101, "b"}}));
  EXPECT_FALSE(table.RegisterModuleTexts("address", {{61447, "c"}, {101, "d"}}));
  EXPECT_FALSE(table.RegisterModuleTexts("schedule", {{102, "e"}}));
  // The refused registration added nothing.
  EXPECT_EQ(table.Text(61447), std::nullopt);
  EXPECT_EQ(table.Text(101), "b");
}

TEST_F(AnsweringBoxes, EveryLibraryNumberTheCallersUseHasAText) {
  for (int n : {720, 733, 734, 735, 736, 739, 740, 742, 743, 744, 755, 758, 761, 771, 784, 785, 786, 787, 788,
                789, 790, 791, 793, 794, 796, 802, 803, 805, 806, 808, 817, 821, 834, 836, 837, 843, 844, 847, 849,
                850, 851, 852, 853, 854, 855, 859, 870, 876, 877, 878, 885, 886, 887, 888, 889, 890, 891, 894, 2001, 2003}) {
    const auto text = CMessageTable::LibraryText(n);
    ASSERT_TRUE(text.has_value()) << n;
    bool ok = false;
    Cp932ToUtf8(*text, &ok);
    EXPECT_TRUE(ok && !text->empty()) << n;
  }
}

TEST_F(AnsweringBoxes, TheAnswerReachesTheCallerAndTextsFollowOnLinesOfTheirOwn) {
  VAVARaraze boxes(nullptr);
  answer = IDNO;
  EXPECT_EQ(boxes.WarnMessageBox(852, MB_YESNO | MB_DEFBUTTON2), IDNO);
  answer = IDCANCEL;
  EXPECT_EQ(boxes.TmpWarnMessageBox(Sj("中断しますか？"), MB_YESNOCANCEL, "x", ""), IDCANCEL);
  EXPECT_EQ(asked[1].text, Sj("中断しますか？") + "\nx");
  EXPECT_EQ(asked[1].number, 0);
}

TEST_F(AnsweringBoxes, TheOverwriteQuestionWarnsAndOnlyYesOverwrites) {
  VAVARaraze boxes(nullptr);
  for (const auto& [pressed, overwrite] : {std::pair{IDYES, true}, std::pair{IDNO, false}}) {
    answer = pressed;
    EXPECT_EQ(boxes.AskOverwriteChanged(), overwrite) << pressed;
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].number, kBoxOverwriteChanged);
  EXPECT_EQ(asked[0].kind, BoxKind::Warn);
  // The suite cannot tell which wrote the record meanwhile (a window of its
  // own or another program on the same data folder): the words are true of both.
  EXPECT_EQ(asked[0].text, Sj("このデータは、ほかのウィンドウかプログラムで変更されています。\n変更を上書きしますか？"));
  EXPECT_EQ(asked[0].buttons, (std::vector<int>{IDYES, IDNO}));
  EXPECT_EQ(asked[0].defaultButton, IDNO);  // Enter keeps the window's edits
}

TEST_F(AnsweringBoxes, DatabaseFailureNamesTheStatusInWordsWithItsNumbers) {
  VAVARaraze(nullptr).UldaErrMsgDisp(407, 758, 1010);
  ASSERT_EQ(asked.size(), 1u);
  const std::string text = Cp932ToUtf8(asked[0].text);
  EXPECT_EQ(text.rfind(Cp932ToUtf8(*CMessageTable::LibraryText(758)), 0), 0u) << text;
  EXPECT_NE(text.find("ほかのウィンドウかプログラムで変更されています"), std::string::npos) << text;
  EXPECT_NE(text.find("407"), std::string::npos);
  EXPECT_NE(text.find("1010"), std::string::npos);
}

// A save that another program's batch kept out says that, and what to do,
// in place of "the write failed" with the engine's code: whichever window
// saves, as each reports its write with 758. Other work refused as busy
// keeps its own words.
TEST_F(AnsweringBoxes, AWriteRefusedAsBusySaysAnotherProgramHoldsTheDatabase) {
  const std::string busySave = "ほかのプログラムがデータベースを使用中のため、保存できませんでした。\n"
                               "しばらくしてから、もう一度お試しください。\n（エラー番号 103、発生箇所 1404）";
  const struct {
    long status;
    int number;
    int shownNumber;
    const char* text;  // UTF-8; empty: the number's text, the cause and the codes
  } cases[] = {
      {ENGERR_BUSY, 758, kBoxSaveBusy, busySave.c_str()},
      {ENGERR_BUSY, 785, 785, ""},
      {ENGERR_BUSY, 784, 784, ""},
      {ENGERR_IO, 758, 758, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.number));
    asked.clear();
    VAVARaraze(nullptr).UldaErrMsgDisp(c.status, c.number, 1404);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].number, c.shownNumber);
    const std::string expected = *c.text ? std::string(c.text)
                                         : Cp932ToUtf8(*CMessageTable::LibraryText(c.number)) + "\n" +
                                               Cp932ToUtf8(CMessageTable::StatusText(c.status)) + "\n（エラー番号 " +
                                               std::to_string(c.status) + "、発生箇所 1404）";
    EXPECT_EQ(Cp932ToUtf8(asked[0].text), expected);
  }
}

TEST_F(AnsweringBoxes, TheNumberedBoxHookShowsTheLibrarysText) {
  // What the frame and the host call for a window the host could not open.
  ShowNumberedBox(nullptr, 2003);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].number, 2003);
  EXPECT_EQ(asked[0].text, Sj("ウィンドウを開けませんでした。"));
}

TEST_F(AnsweringBoxes, TheTextBoxHookShowsTheCallersText) {
  // What a record cache shows when it cannot build its data.
  const std::string text = Sj("メモの情報作成ができません。");
  answer = IDOK;
  EXPECT_EQ(ShowTextBox(nullptr, text), IDOK);
  answer = IDNO;
  EXPECT_EQ(ShowTextBox(nullptr, text, MB_YESNO), IDNO);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, text);
  EXPECT_EQ(asked[0].kind, BoxKind::Info);
  EXPECT_EQ(asked[1].buttons, (std::vector<int>{IDYES, IDNO}));
}

TEST(BoxButtons, ButtonSetsDefaultsAndEscape) {
  struct Case {
    UINT type;
    std::vector<int> buttons;
    int defaultButton, escape;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}, IDOK, IDOK},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
      {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
      {MB_OK | MB_DEFBUTTON2, {IDOK}, IDOK, IDOK},  // past the last button: the first
  };
  for (const Case& c : cases) {
    const CBoxRequest r = BoxButtons(c.type);
    EXPECT_EQ(r.buttons, c.buttons) << c.type;
    EXPECT_EQ(r.defaultButton, c.defaultButton) << c.type;
    EXPECT_EQ(r.escapeButton, c.escape) << c.type;
  }
}

// The real box: Enter presses the caller's default, in Japanese.
TEST(RealBox, EnterPressesTheSecondButtonWhenItIsTheDefault) {
  QStringList texts;
  QTimer::singleShot(0, [&texts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    texts << box->text() << box->windowTitle();
    QTest::keyClick(box, Qt::Key_Return);
  });
  const int pressed = VAVARaraze(nullptr).WarnMessageBox(803, MB_YESNO | MB_DEFBUTTON2);
  EXPECT_EQ(pressed, IDNO);
  EXPECT_TRUE(texts.contains(QStringLiteral("はい(&Y)")));
  EXPECT_TRUE(texts.contains(QStringLiteral("いいえ(&N)")));
  EXPECT_TRUE(texts.contains(FromCp932(*CMessageTable::LibraryText(803))));
}

TEST(RealBox, EscapeAnswersCancelOrElseNo) {
  for (const auto& [type, expected] : {std::pair{MB_YESNOCANCEL, IDCANCEL}, std::pair{MB_YESNO, IDNO}}) {
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(VAVARaraze(nullptr).WarnMessageBox(851, type), expected) << type;
  }
}

// How a box breaks a line too long for the screen: where the line is full,
// at the places Japanese and words allow, in even lines.
TEST(BoxText, LongLinesBreakEvenlyWhereTheTextAllows) {
  const QFontMetricsF metrics(QApplication::font());
  const QString sentence = QStringLiteral("このバージョンの Korvastel には「プラン（１件）」のウィンドウがありません。");
  const qreal whole = metrics.horizontalAdvance(sentence);
  // Whole when it fits, its own line breaks kept.
  EXPECT_EQ(BoxTextLines(sentence, metrics, whole + 1), QStringList{sentence});
  EXPECT_EQ(BoxTextLines(sentence + QStringLiteral("\n二行目"), metrics, whole + 1),
            (QStringList{sentence, QStringLiteral("二行目")}));
  // A width just short of the whole line: two lines of about half each, never
  // the last character or its punctuation alone.
  for (const qreal width : {whole - 1, whole * 0.75, whole * 0.4}) {
    SCOPED_TRACE(width);
    const QStringList lines = BoxTextLines(sentence, metrics, width);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(sentence).remove(QLatin1Char(' ')));
    qreal widest = 0;
    for (const QString& line : lines) {
      EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
      EXPECT_FALSE(line.startsWith(QStringLiteral("。")) || line.startsWith(QStringLiteral("」")) ||
                   line.startsWith(QStringLiteral("）")))
          << line.toStdString();
      EXPECT_FALSE(line.contains(QStringLiteral("Korv")) && !line.contains(QStringLiteral("Korvastel")))
          << "a word is split: " << line.toStdString();
      widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    EXPECT_GE(metrics.horizontalAdvance(lines.back()), widest / 2) << lines.back().toStdString();
    EXPECT_LT(lines.size(), 1 + whole / width + 1);  // no more lines than the width asks for
  }
  // A width narrower than one unbreakable word breaks the word between letters.
  const QStringList word = BoxTextLines(QStringLiteral("abcdefghij"), metrics, metrics.horizontalAdvance("abcd"));
  EXPECT_EQ(word.join(QString()), QStringLiteral("abcdefghij"));
  EXPECT_GE(word.size(), 3);
}

// The box shown: as wide as its line needs, up to the screen, each line of
// its label whole on the screen.
TEST(RealBox, IsAsWideAsItsLineAndBreaksOnlyWhatTheScreenCannotHold) {
  const QString line = QStringLiteral("このバージョンの Korvastel には「プラン（１件）」のウィンドウがありません。");
  const QString longer = QString(line).repeated(4);
  for (const QString& text : {line, longer}) {
    SCOPED_TRACE(text.toStdString());
    QStringList shown;
    QRect box, screen;
    int labelWidth = 0;
    bool wraps = true;
    QFont font;
    QTimer::singleShot(0, [&] {
      auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(message, nullptr);
      QLabel* label = message->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      shown = label->text().split(QLatin1Char('\n'));
      labelWidth = label->contentsRect().width();
      wraps = label->wordWrap();
      font = label->font();
      box = message->frameGeometry();
      screen = message->screen()->availableGeometry();
      QTest::keyClick(message, Qt::Key_Return);
    });
    VAVARaraze(nullptr).TmpWarnMessageBox(ToCp932(text));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(wraps) << "the label breaks its lines again at a width of its own";
    const QFontMetricsF metrics(font);
    for (const QString& l : shown) EXPECT_LE(metrics.horizontalAdvance(l), labelWidth + 1) << l.toStdString();
    EXPECT_LE(box.width(), screen.width());
    if (metrics.horizontalAdvance(text) + 200 < screen.width()) {
      EXPECT_EQ(shown, QStringList{text});  // one line, whole
    } else {
      EXPECT_EQ(shown.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
      EXPECT_GE(metrics.horizontalAdvance(shown.back()), metrics.horizontalAdvance(shown.front()) / 2);
    }
  }
}

}  // namespace
