// The box hooks: an installed function answers; without one the caller
// still gets an answer (and the text goes to the error output).
#include "NumberedBox.h"
#include "TextBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BoxHooks, InstalledFunctionsAnswerAndUninstalledOnesGiveTheFirstButton) {
  const NumberedBoxFunction previousNumbered = SetNumberedBoxFunction({});
  const TextBoxFunction previousText = SetTextBoxFunction({});
  EXPECT_EQ(ShowNumberedBox(nullptr, 2003), IDOK);
  EXPECT_EQ(ShowTextBox(nullptr, "x", MB_YESNO), IDYES);
  EXPECT_EQ(ShowTextBox(nullptr, "x", MB_OKCANCEL), IDOK);

  int shown = 0;
  std::string text;
  SetNumberedBoxFunction([&](QWidget*, int n) { shown = n; return IDCANCEL; });
  SetTextBoxFunction([&](QWidget*, const std::string& t, UINT) { text = t; return IDNO; });
  EXPECT_EQ(ShowNumberedBox(nullptr, 803), IDCANCEL);
  EXPECT_EQ(ShowTextBox(nullptr, "abc", MB_YESNO), IDNO);
  EXPECT_EQ(shown, 803);
  EXPECT_EQ(text, "abc");

  SetNumberedBoxFunction(previousNumbered);
  SetTextBoxFunction(previousText);
}

TEST(BoxHooks, CaptionsReachACaptionFunctionAndSurviveAPlainSwap) {
  std::string caption = "unset";
  const TextBoxCaptionFunction previous =
      SetTextBoxCaptionFunction([&](QWidget*, const std::string&, const std::string& c, UINT) {
        caption = c;
        return IDOK;
      });
  ShowTextBox(nullptr, "t", "cap", MB_OK);
  EXPECT_EQ(caption, "cap");
  ShowTextBox(nullptr, "t", MB_OK);
  EXPECT_EQ(caption, "");  // the suite's own caption

  // A test that swaps in a plain function and puts the old one back keeps
  // the captions of everyone after it.
  std::string plainText;
  const TextBoxFunction saved = SetTextBoxFunction([&](QWidget*, const std::string& t, UINT) {
    plainText = t;
    return IDNO;
  });
  EXPECT_EQ(ShowTextBox(nullptr, "u", "cap2", MB_YESNO), IDNO);
  EXPECT_EQ(plainText, "u");
  SetTextBoxFunction(saved);
  ShowTextBox(nullptr, "v", "cap3", MB_OK);
  EXPECT_EQ(caption, "cap3");
  SetTextBoxCaptionFunction(previous);
}

}  // namespace
