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

}  // namespace
