// The address card's decisions, as tables.
#include "AddressCardRules.h"
#include "CodePage.h"
#include "FaceRules.h"
#include "MessageBoxFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressCardState, EventsMoveThePairAndTheButtonsFollow) {
  // An edit turns {0, 1} into {1, 0}, the same pair an edited new card has, so the pair alone does
  // not tell whether a changed card has a record behind it.
  const CAddressCardState fresh{0, 0}, stored{0, 1}, changed{1, 0};
  struct Case {
    CAddressCardState from;
    ECardEvent event;
    CAddressCardState to;
    CCardSaveButtons buttons;  // board, save
  } cases[] = {
      {changed, ECardEvent::kShowNew, fresh, {false, false}},
      {changed, ECardEvent::kShowStored, stored, {true, false}},
      {fresh, ECardEvent::kEdit, changed, {true, true}},
      {stored, ECardEvent::kEdit, changed, {true, true}},
      {changed, ECardEvent::kSaved, stored, {true, false}},
      {changed, ECardEvent::kOwnNotice, changed, {true, true}},
      {stored, ECardEvent::kOwnNotice, stored, {true, false}},
      {stored, ECardEvent::kSwitchDatabase, fresh, {false, false}},
  };
  for (const Case& c : cases) {
    // The buttons are asked for the state just computed, not for the expected one, so each row
    // checks both functions in sequence.
    const CAddressCardState to = NextCardState(c.from, c.event);
    EXPECT_EQ(to, c.to) << static_cast<int>(c.event);
    EXPECT_EQ(CardSaveButtons(to), c.buttons) << static_cast<int>(c.event);
  }
}

// The result is the number of the box to show, or 0 when the save may go on. The first argument is
// an empty name, the second a card marked secret.
TEST(AddressCardSave, TheChecksComeInTheirOrder) {
  EXPECT_EQ(CardSaveCheck(true, true), 805);  // an empty name stops before the secret question
  EXPECT_EQ(CardSaveCheck(true, false), 805);
  EXPECT_EQ(CardSaveCheck(false, true), 849);
  EXPECT_EQ(CardSaveCheck(false, false), 0);
}

// The first argument says whether the card has changes, the second whether it has a stored record:
// an edited new card asks with 850, an edited stored one with 851.
TEST(AddressCardClose, QuestionAndOutcome) {
  EXPECT_EQ(CardCloseQuestion(false, true), 0);
  EXPECT_EQ(CardCloseQuestion(true, true), 851);
  EXPECT_EQ(CardCloseQuestion(true, false), 850);
  // Whether the write succeeded matters only after Yes; No closes with nothing written, and Cancel
  // keeps the card open.
  struct Case {
    int question, answer;
    bool wrote, closes;
  } cases[] = {
      {0, 0, false, true},            // nothing to ask
      {851, IDCANCEL, false, false},  // kept
      {851, IDNO, false, true},       // closed without writing
      {850, IDYES, true, true},       // written, then closed
      {851, IDYES, false, false},     // a write that failed keeps the card and its edits
  };
  for (const Case& c : cases)
    EXPECT_EQ(CardCloseAfter(c.question, c.answer, c.wrote), c.closes) << c.question << " " << c.answer << " " << c.wrote;
}

// Each item is a pair of database and record id, and both must match: record 40 of database 8 is
// not the card's own record 40 of database 7. The function is not given the card's links, so
// another record of the same database counts as a possible link, and the deleted ids are handed
// back for the caller to apply.
TEST(AddressCardNotice, OwnRecordAndLinks) {
  const int32_t db = 7, own = 40;
  using Items = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* name;
    int type;
    int32_t recordId;
    bool modified;
    Items items;
    // In the row where the card's own record and 41 are deleted together, closing wins:
    // rebuildLinks stays false and deleted stays empty, as a closing card needs no link work.
    bool close, refreshCheck, reloadAll, refillLinks, rebuildLinks;
    std::vector<int32_t> deleted;
  } cases[] = {
      {"changed elsewhere, card changed: only the check follows", 1, own, true, {{db, own}}, false, true, false, false, false, {}},
      {"changed elsewhere, card unchanged: read again", 1, own, false, {{db, own}}, false, false, true, false, false, {}},
      {"a link changed", 1, own, false, {{db, 41}}, false, false, false, true, false, {}},
      {"another database's record", 1, own, false, {{db + 1, own}}, false, false, false, false, false, {}},
      {"own deleted closes", 3, own, true, {{db, own}, {db, 41}}, true, false, false, false, false, {}},
      {"links deleted", 3, own, false, {{db, 41}, {db, 42}}, false, false, false, false, true, {41, 42}},
      {"a new card hears only of links", 3, 0, false, {{db, 41}}, false, false, false, false, true, {41}},
      {"other types do nothing", 2, own, false, {{db, own}}, false, false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CCardNoticeAction a = CardNoticeAction(c.type, db, c.recordId, c.modified, c.items);
    EXPECT_EQ(a.close, c.close);
    EXPECT_EQ(a.refreshCheck, c.refreshCheck);
    EXPECT_EQ(a.reloadAll, c.reloadAll);
    EXPECT_EQ(a.refillLinks, c.refillLinks);
    EXPECT_EQ(a.rebuildLinks, c.rebuildLinks);
    EXPECT_EQ(a.deleted, c.deleted);
  }
}

TEST(AddressCardFocus, CodesAndTheRingMeetAtTheSeams) {
  // A target is a page and a control; page -1 means the control lies on the card itself, outside
  // the three pages. Codes 2 and 9 give the default target.
  const std::pair<int, CFocusTarget> codes[] = {
      {0, {-1, kCardCategoryButton}}, {1, {-1, kCardCheck}},      {2, {}},
      {3, {0, kOfficeLast}},          {4, {1, kPersonalFirst}},   {5, {1, kPersonalLast}},
      {6, {2, kOtherFirst}},          {7, {2, kOtherLast}},       {8, {-1, kCardName}},
      {9, {}},
  };
  for (const auto& [code, target] : codes) EXPECT_EQ(FocusCodeTarget(code), target) << code;
  // Walking Tab from the name reaches every stop and comes back; Shift+Tab
  // walks the same stops the other way.
  const std::vector<int> forward = {kCardName,    kCardReading, kCardCategoryButton, kOfficeFirst, kOfficeLast,
                                    kPersonalFirst, kPersonalLast, kOtherFirst, kOtherLast, kCardCheck, kCardFace};
  // Entry i is the control that follows forward[i]. A 0 stands after the first stop of a page,
  // where the ring names no target because the step stays inside that page. The last entry leads
  // from the face back to the name.
  const std::vector<int> seamsForward = {kCardReading, kCardCategoryButton, kOfficeFirst, 0,         kPersonalFirst,
                                         0,            kOtherFirst,         0,            kCardCheck, kCardFace,
                                         kCardName};
  for (size_t i = 0; i < forward.size(); ++i)
    EXPECT_EQ(FocusRingStep(forward[i], true).control, seamsForward[i]) << forward[i];
  // The loop compares controls only, so the page is checked here: entering the office fields must
  // also select page 0.
  EXPECT_EQ(FocusRingStep(kCardCategoryButton, true).page, 0);
  // The extra parentheses keep the macro from splitting the braced value at its comma.
  EXPECT_EQ(FocusRingStep(kOfficeLast, true), (CFocusTarget{1, kPersonalFirst}));
  EXPECT_EQ(FocusRingStep(kPersonalFirst, false), (CFocusTarget{0, kOfficeLast}));
  EXPECT_EQ(FocusRingStep(kOtherFirst, false), (CFocusTarget{1, kPersonalLast}));
  EXPECT_EQ(FocusRingStep(kCardCheck, false), (CFocusTarget{2, kOtherLast}));
  // Backwards from the first stop the ring wraps to the last one.
  EXPECT_EQ(FocusRingStep(kCardName, false), (CFocusTarget{-1, kCardFace}));
  EXPECT_EQ(FocusRingStep(kOfficeFirst, false), (CFocusTarget{-1, kCardCategoryButton}));
  // The pages' own seam codes name the same targets.
  EXPECT_EQ(FocusCodeTarget(4), FocusRingStep(kOfficeLast, true));
  EXPECT_EQ(FocusCodeTarget(6), FocusRingStep(kPersonalLast, true));
  EXPECT_EQ(FocusCodeTarget(1), FocusRingStep(kOtherLast, true));
}

TEST(AddressCardSend, EnablingTable) {
  // For target 4, mode 0 goes with line type 1 and mode 1 with line type 4, and the crossed pairs
  // are refused. Target 3 is accepted in both of its rows, {1, 1} and {0, 4}.
  struct Case {
    int target, sendMode, lineType;
    bool enabled;
  } cases[] = {
      {0, 1, 1, false}, {0, 1, 2, false}, {0, 1, 4, true},  {0, 0, 1, true},  {2, 0, 1, true},
      {2, 1, 1, false}, {2, 0, 4, false}, {4, 1, 1, false}, {4, 0, 4, false}, {4, 0, 1, true},
      {4, 1, 4, true},  {1, 1, 4, false}, {3, 1, 1, true},  {3, 0, 4, true},
  };
  for (const Case& c : cases) {
    // The line takes its type before its mode, the reverse of the order in the table's rows.
    CCardSendLine line{1, c.target, c.lineType, c.sendMode};
    EXPECT_EQ(CardSendEnabled(line, 5, false), c.enabled) << c.target << c.sendMode << c.lineType;
  }
  // These three calls each spoil one thing in a combination the table accepts: {1, 0, 1, 0} with
  // record 5 and no changes.
  EXPECT_FALSE(CardSendEnabled({0, 0, 1, 0}, 5, false));  // no line
  EXPECT_FALSE(CardSendEnabled({1, 0, 1, 0}, 0, false));  // never stored
  EXPECT_FALSE(CardSendEnabled({1, 0, 1, 0}, 5, true));   // unsaved changes
  EXPECT_EQ(CardSendPlan(1, 0, 5), (CCardSendPlan{true, true, 0}));
  EXPECT_EQ(CardSendPlan(1, 1, 5), (CCardSendPlan{true, true, 1}));
  EXPECT_EQ(CardSendPlan(1, 3, 5), (CCardSendPlan{true, false, -1}));
  EXPECT_EQ(CardSendPlan(4, 0, 5), (CCardSendPlan{true, true, 1}));
  // The same first two arguments as in the line above give the empty plan once the third is 0.
  EXPECT_EQ(CardSendPlan(4, 0, 0), (CCardSendPlan{}));
}

TEST(AddressCardFields, CategoryIndexReadingAndLinkWindows) {
  // The valid indexes are 0 to 99, and 0 means no category, so an unnamed slot, 100 and a negative
  // index all fall back to it.
  std::vector<std::string> names(100);
  names[1] = "a";
  names[99] = "b";
  EXPECT_EQ(CardCategoryIndex(1, names), 1);
  EXPECT_EQ(CardCategoryIndex(99, names), 99);
  EXPECT_EQ(CardCategoryIndex(2, names), 0);    // no name
  EXPECT_EQ(CardCategoryIndex(100, names), 0);  // out of range
  EXPECT_EQ(CardCategoryIndex(-3, names), 0);

  // Nineteen letters are cut to the limit of 16 bytes.
  EXPECT_EQ(CardReading("abcdefghijklmnopqrs"), "abcdefghijklmnop");
  // Seven ASCII letters then kana: the 16th byte would halve a character.
  const std::string mixed = "abcdefg" + Utf8ToCp932("あいうえお");
  // Seven letters and four kana of two bytes make 15 bytes. The fifth kana would take bytes 16 and
  // 17, so it goes whole and the result stays one byte under the limit.
  EXPECT_EQ(CardReading(mixed), "abcdefg" + Utf8ToCp932("あいうえ"));
  EXPECT_EQ(CardReading(Utf8ToCp932("やまだ")), Utf8ToCp932("やまだ"));

  EXPECT_TRUE(CardLinkGone(5003));
  for (int32_t status : {0, 103, 785, 5012}) EXPECT_FALSE(CardLinkGone(status)) << status;

}

TEST(FaceRules, PictureFilesMessagesAndRemoval) {
  // Only the ending after the last dot of the file name counts, in either case; a dot in a folder
  // name does not. No such files exist here, so the name alone decides.
  const std::pair<const char*, bool> files[] = {{"a.bmp", true},       {"A.JPG", true},  {"x/y.jpeg", true},
                                                {"p.UpF", true},       {"a.png", false}, {"a.jpg.txt", false},
                                                {"dir.jpg/file", false}, {"jpg", false}, {"", false}};
  for (const auto& [path, picture] : files) EXPECT_EQ(IsPictureFile(path), picture) << path;
  EXPECT_FALSE(IsPictureFile(nullptr));
  // In the window test 796 answers two files dropped together, 790 a text file, and 786 a .jpg
  // that does not decode.
  EXPECT_EQ(FaceDropMessage(0), 796);
  EXPECT_EQ(FaceDropMessage(1), 790);
  EXPECT_EQ(FaceDropMessage(2), 786);
  // The file is removed only for 0 and false together; changing either one keeps it.
  EXPECT_TRUE(FaceDropRemovesFile(0, false));
  EXPECT_FALSE(FaceDropRemovesFile(0, true));
  EXPECT_FALSE(FaceDropRemovesFile(1, false));
}

// The fitted face is at most 80 x 60, and a longer side is cut evenly around its middle: width 121
// leaves 41 over, so x moves by 20. Parts outside the bounds are cut off, not shifted in: a face
// 80 wide at x 160 ends at 200 and keeps 40.
TEST(FaceRules, FitFaceRect) {
  struct Case {
    const char* name;
    QRect face, bounds, fitted;
  } cases[] = {
      {"fits", QRect(10, 10, 80, 60), QRect(0, 0, 200, 200), QRect(10, 10, 80, 60)},
      {"clamped at the top left", QRect(-40, -30, 80, 60), QRect(0, 0, 200, 200), QRect(0, 0, 40, 30)},
      {"clamped at the bottom right", QRect(160, 170, 80, 60), QRect(0, 0, 200, 200), QRect(160, 170, 40, 30)},
      {"too wide keeps 80 around the middle", QRect(0, 0, 121, 40), QRect(0, 0, 200, 200), QRect(20, 0, 80, 40)},
      {"too wide and too high", QRect(0, 0, 100, 100), QRect(0, 0, 200, 200), QRect(10, 20, 80, 60)},
      {"too high only", QRect(0, 0, 50, 101), QRect(0, 0, 200, 200), QRect(0, 20, 50, 60)},
      {"small picture", QRect(-40, -30, 80, 60), QRect(0, 0, 20, 10), QRect(0, 0, 20, 10)},
  };
  for (const Case& c : cases) {
    // FitFaceRect changes the rectangle it is given, so it works on a copy of the constant row.
    QRect face = c.face;
    FitFaceRect(face, c.bounds);
    EXPECT_EQ(face, c.fitted) << c.name;
  }
}

}  // namespace
