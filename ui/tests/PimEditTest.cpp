// Edit fields whose limits count CP932 bytes: typing, pasting and input
// method commits at the limit; the reading link; the link-word request.
#include "ByteLimit.h"
#include "OwnerWindow.h"
#include "PimEdit.h"

#include "CodePage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using quenbytest::OwnerWindow;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(ByteLimit, AnInsertionIsCutAtAWholeCharacter) {
  struct Case {
    const char* before;
    const char* after;
    size_t limit;
    const char* expected;
    int cursor;
  } cases[] = {
      {"abc", "abcd", 4, "abcd", 4},            // fits
      {"abc", "abc漢字", 4, "abc", 3},          // a two-byte character would be halved: dropped
      {"abc", "abc漢字", 6, "abc漢", 4},
      {"ab", "aｱｲｳb", 4, "aｱｲb", 3},          // half-width kana are one byte each, inserted mid-text
      {"漢字", "漢字x", 4, "漢字", 2},          // nothing more fits
      {"長すぎる文", "長すぎる文字", 4, "長すぎる文", 5},  // set longer by the program: kept, not grown
      {"abcd", "aXYZd", 4, "aXYd", 3},           // a replaced selection
  };
  for (const Case& c : cases) {
    const CFittedText f = FitToByteLimit(U(c.before), U(c.after), c.limit);
    EXPECT_EQ(f.text, U(c.expected)) << c.after << " / " << c.limit;
    EXPECT_EQ(f.cursor, c.cursor) << c.after;
  }
}

TEST(ByteLimit, ACharacterLimitCountsEachCharacterOnce) {
  struct Case {
    const char* before;
    const char* after;
    size_t limit;
    const char* expected;
    int cursor;
  } cases[] = {
      {"ab", "ab漢字", 4, "ab漢字", 4},        // two-byte characters count one each
      {"ab", "ab漢字x", 4, "ab漢字", 4},
      {"a", "a\n\n\n", 3, "a\n\n", 3},     // a line break is one
      {"ab", "ab\U0001F600c", 3, "ab\U0001F600", 4},  // a surrogate pair is one and never halved
      {"abc", "ab\U0001F600c", 3, "abc", 2},
  };
  for (const Case& c : cases) {
    const CFittedText f = FitToCharLimit(U(c.before), U(c.after), c.limit);
    EXPECT_EQ(f.text, U(c.expected)) << c.after << " / " << c.limit;
    EXPECT_EQ(f.cursor, c.cursor) << c.after;
  }
}

class Edit : public ::testing::Test {
 protected:
  void SetUp() override {
    m_owner.show();
    m_single.SetDlgCtrlID(1050);
    m_single.setGeometry(0, 0, 200, 24);
    m_multi.setGeometry(0, 30, 200, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
  }
  OwnerWindow m_owner;
  CPimEdit m_single{&m_owner};
  CPimEdit m_multi{&m_owner, true};
};

TEST_F(Edit, TypingAndPastingStopAtTheByteLimit) {
  m_single.SetLimitText(6);
  m_single.setFocus();
  QTest::keyClicks(m_single.GetEditor(), "abcdefgh");
  EXPECT_EQ(m_single.GetWindowText(), "abcdef");

  m_single.SetWindowText("abc");
  auto* line = static_cast<QLineEdit*>(m_single.GetEditor());
  line->setCursorPosition(3);
  QApplication::clipboard()->setText(U("漢字"));
  line->paste();
  EXPECT_EQ(Cp932ToUtf8(m_single.GetWindowText()), "abc漢");
  EXPECT_EQ(m_single.GetWindowTextLength(), 5);

  // An input method commit is cut the same way.
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(U("字"));
  QApplication::sendEvent(line, &commit);
  EXPECT_EQ(Cp932ToUtf8(m_single.GetWindowText()), "abc漢");
}

TEST_F(Edit, AMultiLineEditCountsALineBreakAsTwoBytes) {
  m_multi.SetLimitText(8);
  m_multi.SetWindowText("ab\r\ncd");
  EXPECT_EQ(m_multi.GetWindowTextLength(), 6);
  auto* plain = static_cast<QPlainTextEdit*>(m_multi.GetEditor());
  plain->moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText(U("\n漢字"));
  plain->paste();
  EXPECT_EQ(Cp932ToUtf8(m_multi.GetWindowText()), "ab\r\ncd\r\n");
  EXPECT_EQ(m_multi.GetWindowTextLength(), 8);

  m_multi.SetWindowText(Utf8ToCp932("x漢\r\ny"));
  m_multi.SetSel(5, 5);  // after the line break, in bytes
  int s = 0, e = 0;
  m_multi.GetSel(s, e);
  EXPECT_EQ(s, 5);
  EXPECT_EQ(e, 5);
  EXPECT_EQ(plain->textCursor().position(), 3);
}

TEST_F(Edit, CtrlClickAsksTheOwnerToOpenTheLinkWord) {
  m_multi.SetDlgCtrlID(1007);
  m_multi.SetProPerty(1, 1);
  m_multi.SetWindowText("see <a@b.jp> now");
  auto* plain = static_cast<QPlainTextEdit*>(m_multi.GetEditor());
  int sentAt = -1;
  m_owner.handlers[22] = [&](WPARAM, LPARAM) -> LRESULT {
    int s = 0, e = 0;
    m_multi.GetSel(s, e);
    sentAt = s;
    return 0;
  };
  QTest::mouseClick(plain->viewport(), Qt::LeftButton, {}, plain->cursorRect(plain->document()->find("b.jp")).center());
  EXPECT_TRUE(m_owner.Of(22).empty());  // a plain click is no request
  QTextCursor at(plain->document());
  at.setPosition(7);
  QTest::mouseClick(plain->viewport(), Qt::LeftButton, Qt::ControlModifier, plain->cursorRect(at).center());
  ASSERT_EQ(m_owner.Of(22).size(), 1u);
  EXPECT_EQ(m_owner.Of(22)[0].wParam, 1007u);
  EXPECT_NEAR(sentAt, 7, 1);

  // A mail-address field takes direct input; a Japanese text field lets
  // the input method compose.
  m_single.SetProPerty(0, 1);
  EXPECT_FALSE(m_single.GetEditor()->testAttribute(Qt::WA_InputMethodEnabled));
  // Without the link property a Ctrl+click is an ordinary click.
  m_single.SetProPerty(1, 0);
  EXPECT_TRUE(m_single.GetEditor()->testAttribute(Qt::WA_InputMethodEnabled));
  QTest::mouseClick(m_single.GetEditor(), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(m_owner.Of(22).size(), 1u);
}

TEST_F(Edit, TheReadingFollowsTheKanaTypedForEachConversion) {
  CPimEdit reading(&m_owner);
  reading.SetLimitText(16);
  CPimEdit::SetYomiWnd(&m_single, &reading);
  m_single.setFocus();
  QWidget* editor = m_single.GetEditor();
  auto compose = [&](const char* preedit, const char* commit) {
    QInputMethodEvent pre(U(preedit), {});
    QApplication::sendEvent(editor, &pre);
    QInputMethodEvent done(QString(), {});
    done.setCommitString(U(commit));
    QApplication::sendEvent(editor, &done);
  };
  compose("やまだ", "山田");
  compose("たろう", "太郎");
  EXPECT_EQ(Cp932ToUtf8(m_single.GetWindowText()), "山田太郎");
  EXPECT_EQ(Cp932ToUtf8(reading.GetWindowText()), "やまだたろう");
  // The reading field keeps its own limit (16 bytes: eight kana).
  compose("いちろうさん", "一郎さん");
  EXPECT_EQ(Cp932ToUtf8(reading.GetWindowText()), "やまだたろういち");
  EXPECT_EQ(CPimEdit::ReadingOf(U("abc"), U("ABC")), QString());
}

}  // namespace
