/*
 * Checks the memo module's rules by value, with no database and no open window: what a kind
 * stores, what a list row shows, which commands are enabled, which address lies at the caret and
 * how small a frame may be. Larger rules are walked as tables, where one row holds the input and
 * the expected answer and the streamed text names the row that failed. Inputs are plain structs,
 * and a field that a test leaves unset keeps its default, which some expectations depend on.
 */
#include "CodePage.h"
#include "MemoCommands.h"
#include "MemoRules.h"

#include <gtest/gtest.h>

namespace {


// Kinds 0x501 and 0x505 are both shown as text, but 0x505 is stored as 0x501; the other kinds keep
// their number. Only 0x502 writes a bitmap, and 0x503, 0x504 and 0x506 write neither text nor
// bitmap.
TEST(MemoKinds, WhatEachKindShowsAndWritesBack) {
  struct Case {
    uint16_t kind;
    bool text, writesText, writesBitmap;
    uint16_t storedAs;
  } cases[] = {
      {0x501, true, true, false, 0x501},  {0x505, true, true, false, 0x501},
      {0x502, false, false, true, 0x502}, {0x503, false, false, false, 0x503},
      {0x504, false, false, false, 0x504}, {0x506, false, false, false, 0x506},
  };
  for (const Case& c : cases) {
    const CMemoKindRule r = MemoKindRule(c.kind);
    EXPECT_EQ(r.textMode, c.text) << std::hex << c.kind;
    EXPECT_EQ(r.writesText, c.writesText) << std::hex << c.kind;
    EXPECT_EQ(r.writesBitmap, c.writesBitmap) << std::hex << c.kind;
    EXPECT_EQ(r.storedAs, c.storedAs) << std::hex << c.kind;
  }
  // The memo kinds run from 0x501 to 0x506; these are the numbers just outside both ends.
  EXPECT_FALSE(IsMemoKind(0x500));
  EXPECT_FALSE(IsMemoKind(0x507));
}

// For 0x502 the last two flags decide together. False and true means that a shown picture was cut
// away, which leaves nothing to store. False and false on a stored memo means that its picture
// could not be shown, so it counts as content and no bitmap is written over it.
TEST(MemoKinds, NothingToStoreCountsOnlyWhatTheWindowWrites) {
  struct Case {
    CMemoContent content;
    bool empty;
    bool writesBitmap;
  } cases[] = {
      {{0x501, true, true, false, false}, true, false},
      {{0x501, false, false, false, false}, false, false},
      {{0x505, false, true, false, false}, true, false},
      {{0x502, true, true, true, false}, false, true},    // a pasted picture
      {{0x502, true, true, false, false}, true, true},    // new, picture cut away
      {{0x502, false, true, true, true}, false, true},    // stored, shown
      {{0x502, false, true, false, true}, true, true},    // stored, shown, cut away
      {{0x502, false, true, false, false}, false, false}, // stored, could not be shown: kept
      {{0x503, false, true, false, false}, false, false},
      {{0x504, false, true, false, false}, false, false},
      {{0x506, false, true, false, false}, false, false},
  };
  for (const Case& c : cases) {
    // Both rules are asked about the same content and can both be true: a new 0x502 memo whose
    // picture was cut away would write a bitmap, yet has nothing to store.
    EXPECT_EQ(MemoNothingToStore(c.content), c.empty) << std::hex << c.content.kind << " new " << c.content.isNew;
    EXPECT_EQ(MemoWritesBitmap(c.content), c.writesBitmap) << std::hex << c.content.kind;
  }
}

TEST(MemoKinds, BodyLimitNeverCutsAStoredText) {
  EXPECT_EQ(MemoBodyLimit(0), 16384);
  EXPECT_EQ(MemoBodyLimit(16384), 16384);
  // The limit is 16384 or the length of the stored text, whichever is greater. A text of 20000
  // keeps 20000, where the plain limit would cut off 3616.
  EXPECT_EQ(MemoBodyLimit(20000), 20000);
}

// The first two arguments are the mark before and after. Only the step from off to on takes the
// current time; clearing the mark keeps the held date, just as leaving it alone does.
TEST(MemoCheckDate, StampsOnlyWhenTheMarkGoesOn) {
  const CPIMTime held(2020, 3, 4, 0, 0, 0), now(2030, 1, 2, 3, 4, 5);
  EXPECT_EQ(MemoCheckDate(false, true, held, now), now);
  EXPECT_EQ(MemoCheckDate(true, true, held, now), held);
  EXPECT_EQ(MemoCheckDate(true, false, held, now), held);
  EXPECT_EQ(MemoCheckDate(false, false, held, now), held);
}

TEST(MemoListFilter, StoredTextsBothWays) {
  EXPECT_EQ(MemoFilterText(0), Sj("チェック済み"));
  EXPECT_EQ(MemoFilterText(1), Sj("未チェック"));
  EXPECT_EQ(MemoFilterText(2), Sj("すべて"));
  // Each stored text must lead back to its own filter number, or a saved choice would come back as
  // another one.
  for (int f = 0; f < 3; ++f) EXPECT_EQ(MemoFilterFromText(MemoFilterText(f)), f);
  // The combo box's text of filter 0 is not the stored one.
  EXPECT_EQ(MemoFilterFromText(Sj("チェック済")), -1);
  EXPECT_EQ(MemoFilterFromText(""), -1);
}

TEST(MemoListFilter, RowRule) {
  // A row must pass three tests: a memo kind, the filter and the secret mode. Kind 0x201 is
  // refused even by filter 2, and the secret memo listed under mode 0 is refused under mode 1.
  struct Case {
    int filter, secretMode;
    uint16_t kind;
    int secret, check;
    bool listed;
  } cases[] = {
      {2, 0, 0x501, 0, 0, true},  {2, 0, 0x506, 0, 1, true},  {2, 0, 0x201, 0, 0, false},
      {0, 0, 0x501, 0, 1, true},  {0, 0, 0x501, 0, 0, false}, {1, 0, 0x501, 0, 0, true},
      {1, 0, 0x501, 0, 1, false}, {2, 1, 0x501, 1, 0, false}, {2, 0, 0x501, 1, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MemoRowListed(c.filter, c.secretMode, c.kind, c.secret, c.check), c.listed)
        << c.filter << " " << c.secretMode << " " << std::hex << c.kind;
}

TEST(MemoListRows, SummaryCutsAtAWholeCharacter) {
  const std::string wide = Sj("あ");
  ASSERT_EQ(wide.size(), 2u);
  // The single byte in front puts every wide character at an odd offset. A cut after 256 bytes
  // would split one, and a count by bytes could not give the 511 expected here.
  std::string mixed = "a";
  for (int i = 0; i < 300; ++i) mixed += wide;
  const std::string cut = MemoSummary(mixed);
  EXPECT_EQ(cut.size(), 1u + 255 * 2);  // 256 characters, none split
  EXPECT_EQ(MemoSummary(std::string(300, 'x')).size(), 256u);
  EXPECT_EQ(MemoSummary("short"), "short");
  // The date text is a blank, then the year in two digits, the month and the day.
  EXPECT_EQ(MemoDateText(CPIMTime(2031, 2, 3, 0, 0, 0)), " 31/02/03");
}

TEST(MemoSend, WindowTableByTargetAndKind) {
  // Sets just the three values that the table varies. The other fields keep their defaults, which
  // must allow sending for the rows expected to be on.
  auto line = [](int target, int lineType, int sendMode) {
    CMemoSendLine l;
    l.target = target;
    l.lineType = lineType;
    l.sendMode = sendMode;
    return l;
  };
  // The same line type means different things by target: a text goes out with type 1 on target 0
  // but needs type 2 on target 1. Targets 2 and 3 refuse a text in these rows, and target 5
  // refuses both commands tried with it.
  struct Case {
    UINT command;
    uint16_t kind;
    int target, lineType, sendMode;
    bool on;
  } cases[] = {
      {MemoCmd_SendText, 0x501, 0, 1, 0, true},        {MemoCmd_SendText, 0x505, 0, 2, 0, false},
      {MemoCmd_SendText, 0x501, 1, 2, 0, true},        {MemoCmd_SendText, 0x501, 1, 1, 0, false},
      {MemoCmd_SendText, 0x501, 2, 1, 1, false},       {MemoCmd_SendText, 0x501, 3, 4, 1, false},
      {MemoCmd_SendText, 0x501, 4, 3, 1, true},        {MemoCmd_SendText, 0x503, 3, 1, 0, false},
      {MemoCmd_SendHandwritten, 0x503, 1, 1, 0, true}, {MemoCmd_SendHandwritten, 0x503, 2, 2, 0, false},
      {MemoCmd_SendInk, 0x504, 2, 1, 0, false},        {MemoCmd_SendInk, 0x504, 4, 2, 0, false},
      {MemoCmd_SendInk, 0x504, 3, 2, 0, true},         {MemoCmd_SendBitmap, 0x502, 3, 1, 0, true},
      {MemoCmd_SendBitmap, 0x502, 0, 1, 0, false},     {MemoCmd_SendText, 0x501, 5, 1, 0, false},
      {MemoCmd_SendHandwritten, 0x503, 5, 1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MemoSendEnabled(c.command, line(c.target, c.lineType, c.sendMode), c.kind, true, true), c.on)
        << c.command << " t" << c.target << " l" << c.lineType << " s" << c.sendMode;
  // 0x506 never sends; a new, changed or unlinked memo neither.
  for (UINT command : {MemoCmd_SendText, MemoCmd_SendHandwritten, MemoCmd_SendInk, MemoCmd_SendBitmap})
    for (int t = 0; t <= 4; ++t) EXPECT_FALSE(MemoSendEnabled(command, line(t, 1, 0), 0x506, true, true));
  // This line and kind are on in the table's first row, so the one flag changed in each of these
  // calls is what turns the command off.
  EXPECT_FALSE(MemoSendEnabled(MemoCmd_SendText, line(0, 1, 0), 0x501, false, true));
  EXPECT_FALSE(MemoSendEnabled(MemoCmd_SendText, line(0, 1, 0), 0x501, true, false));
  CMemoSendLine off = line(0, 1, 0);
  // Again the line of the first row, now switched off by lineInfo alone.
  off.lineInfo = 0;
  EXPECT_FALSE(MemoSendEnabled(MemoCmd_SendText, off, 0x501, true, true));
}

TEST(MemoSend, ListTable) {
  // Takes the two line modes as well. In the table, target 0 with send mode 0 goes by the first
  // one, and is off when that is 0.
  auto line = [](int target, int lineType, int sendMode, int m1, int m2) {
    CMemoSendLine l;
    l.target = target;
    l.lineType = lineType;
    l.sendMode = sendMode;
    l.lineMode1 = m1;
    l.lineMode2 = m2;
    return l;
  };
  // Sending all needs rows in the list but no selection, while sending the selection needs both.
  // The targets also differ by command: target 3 refuses a send of all and takes one of text.
  struct Case {
    UINT command;
    CMemoSendLine l;
    bool rows, selected, on;
  } cases[] = {
      {MemoListCmd_SendAll, line(0, 1, 0, 1, 0), true, false, true},
      {MemoListCmd_SendAll, line(0, 1, 0, 1, 0), false, false, false},
      {MemoListCmd_SendAll, line(0, 1, 0, 0, 0), true, false, false},
      {MemoListCmd_SendAll, line(1, 3, 1, 0, 1), true, false, true},
      {MemoListCmd_SendAll, line(1, 2, 1, 0, 1), true, false, false},
      {MemoListCmd_SendAll, line(0, 2, 0, 1, 0), true, false, false},
      {MemoListCmd_SendAll, line(2, 2, 0, 1, 0), true, false, false},
      {MemoListCmd_SendAll, line(4, 1, 0, 1, 0), true, false, false},
      {MemoListCmd_SendAll, line(3, 1, 0, 1, 0), true, false, false},
      {MemoListCmd_SendText, line(3, 1, 0, 1, 0), true, false, true},
      {MemoListCmd_SendInk, line(2, 1, 0, 1, 0), true, false, false},
      {MemoListCmd_SendInk, line(4, 2, 0, 1, 0), true, false, false},
      {MemoListCmd_SendInk, line(5, 1, 0, 1, 0), true, false, true},
      {MemoListCmd_SendSelection, line(0, 1, 0, 1, 0), true, false, false},
      {MemoListCmd_SendSelection, line(0, 1, 0, 1, 0), true, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MemoListSendEnabled(c.command, c.l, c.rows, c.selected), c.on)
        << c.command << " t" << c.l.target << " l" << c.l.lineType;
}

TEST(MemoMenu, StatesByEditStateAndKind) {
  // In these rows edit state 1 goes with a new memo, 2 with a stored one and 3 with either.
  // Duplicate and detail printing are on in 2 and off in 3; saving is the other way round.
  auto state = [](int edit, uint16_t kind, bool isNew) {
    CMemoMenuState s;
    s.editState = edit;
    s.kind = kind;
    s.isNew = isNew;
    return s;
  };
  struct Case {
    UINT id;
    CMemoMenuState s;
    bool on;
  } cases[] = {
      {MemoCmd_Duplicate, state(2, 0x501, false), true}, {MemoCmd_Duplicate, state(3, 0x501, false), false},
      {MemoCmd_Delete, state(1, 0x501, true), false},    {MemoCmd_Board, state(3, 0x501, false), true},
      {MemoCmd_Board, state(1, 0x501, true), false},     {MemoCmd_Save, state(3, 0x501, true), true},
      {MemoCmd_Save, state(2, 0x501, false), false},     {MemoCmd_SaveButton, state(1, 0x501, true), false},
      {MemoCmd_PrintDetail, state(2, 0x505, false), true}, {MemoCmd_PrintDetail, state(2, 0x506, false), false},
      {MemoCmd_PrintDetail, state(3, 0x501, false), false}, {MemoCmd_Refresh, state(1, 0x501, true), false},
      {MemoCmd_Refresh, state(3, 0x501, false), true},
  };
  for (const Case& c : cases) {
    bool enabled = false, checked = false;
    // The answer of the call says that the command is known here; whether it can be chosen comes
    // back in enabled.
    ASSERT_TRUE(MemoCommandState(c.id, c.s, &enabled, &checked)) << c.id;
    EXPECT_EQ(enabled, c.on) << c.id << " state " << c.s.editState << " kind " << std::hex << c.s.kind;
  }
}

TEST(MemoMenu, EditCommandsFollowTheFocusAndThePicture) {
  // One state is changed step by step, so each check builds on the fields set above it. The calls
  // overwrite enabled, and no earlier answer carries over.
  CMemoMenuState s;
  bool enabled = false, checked = false;
  // The pane of a handwritten memo copies but never cuts or takes a paste.
  s.kind = 0x503;
  s.isNew = false;
  s.focus = MemoFocus::kPane;
  s.hasPicture = true;
  s.clipboardBitmap = true;
  MemoCommandState(MemoCmd_Copy, s, &enabled, &checked);
  EXPECT_TRUE(enabled);
  MemoCommandState(MemoCmd_Cut, s, &enabled, &checked);
  EXPECT_FALSE(enabled);
  MemoCommandState(MemoCmd_Paste, s, &enabled, &checked);
  EXPECT_FALSE(enabled);
  // A stored 0x506 memo's pane cuts, but a pasted picture would never show again.
  s.kind = 0x506;
  MemoCommandState(MemoCmd_Cut, s, &enabled, &checked);
  EXPECT_TRUE(enabled);
  MemoCommandState(MemoCmd_Paste, s, &enabled, &checked);
  EXPECT_FALSE(enabled);
  s.kind = 0x502;
  MemoCommandState(MemoCmd_Paste, s, &enabled, &checked);
  EXPECT_TRUE(enabled);
  // The body takes a picture only into a new, empty memo; text goes by the edit.
  CMemoMenuState body;
  body.focus = MemoFocus::kBody;
  body.clipboardBitmap = true;
  MemoCommandState(MemoCmd_Paste, body, &enabled, &checked);
  EXPECT_TRUE(enabled);
  body.bodyEmpty = false;
  MemoCommandState(MemoCmd_Paste, body, &enabled, &checked);
  EXPECT_FALSE(enabled);
  // Text on the clipboard brings the paste back, although the body is not empty and the bitmap is
  // still there.
  body.clipboardText = true;
  body.canPaste = true;
  MemoCommandState(MemoCmd_Paste, body, &enabled, &checked);
  EXPECT_TRUE(enabled);
  // Link view styles carry the current style's check.
  CMemoMenuState links;
  links.linkRows = true;
  // Style 0 is the small one, so its command carries the check and the list command does not.
  links.linkStyle = 0;
  MemoCommandState(MemoCmd_LinksSmall, links, &enabled, &checked);
  EXPECT_TRUE(enabled && checked);
  MemoCommandState(MemoCmd_LinksList, links, &enabled, &checked);
  EXPECT_FALSE(checked);
}

TEST(MemoLinkWordTest, WordsAroundTheCaretAndSelections) {
  const std::string wide = Sj("あ");
  // Offsets count bytes, and a wide character takes two: offset 5 behind one lies inside http.
  // Equal offsets are a caret, whose word ends at blanks, line breaks or wide characters. With a
  // selection only the selected part counts: 4 to 20 leaves out the /q, and 4 to 16 takes in a
  // blank and so gives no address. An address with an at sign gets mailto: in front.
  struct Case {
    std::string text;
    int start, end;
    std::string word;
  } cases[] = {
      {"mail <a@b.example> now", 9, 9, "mailto:a@b.example"},
      {"see <http://x.example/> now", 10, 10, "http://x.example/"},
      {"go http://x.example/p now", 6, 6, "http://x.example/p"},
      {wide + "http://x.example" + wide, 5, 5, "http://x.example"},
      {"a\r\nhttp://x.example\r\nb", 6, 6, "http://x.example"},
      {"one  two", 4, 4, ""},
      {wide + "abc", 0, 0, ""},
      {"see http://x.example/q and", 4, 20, "http://x.example"},
      {"see http://x and more", 4, 16, ""},
      {"sel <a@b.example> x", 4, 17, "mailto:a@b.example"},
  };
  for (const Case& c : cases) EXPECT_EQ(MemoLinkWord(c.text, c.start, c.end), c.word) << c.text;
}

}  // namespace

#include "MemoFrames.h"

namespace {

// The height depends on a 9 point font in whole pixels. At 96 and 100 dots per inch that is 12 and
// the minimum stays; at 104 it is 13 and the height grows by 80, while the width stays 395.
TEST(MemoFrame, MinimumGrowsWithLargeFonts) {
  EXPECT_EQ(MemoFrameMinimum(96), QSize(395, 344));
  EXPECT_EQ(MemoFrameMinimum(100), QSize(395, 344));  // 9 x 100 / 72 = 12 in whole pixels
  EXPECT_EQ(MemoFrameMinimum(104), QSize(395, 424));  // 13
}

}  // namespace
