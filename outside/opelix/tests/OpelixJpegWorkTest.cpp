// A JPEG decode counts the work it does where the library does it, in the
// units of the forecast read from the file's bytes before any decoder sees
// them: for an honest picture of every shape a writer makes the count comes
// to the forecast exactly, so no picture that tells the truth is stopped;
// held to less than its forecast, a decode stops there, within a row of
// blocks, whatever the picture.
#include "JpegBytes.h"
#include "JpegMeter.h"
#include "Opelix.h"
#include "PictureCost.h"
#include "PictureFixtures.h"
#include "PictureStop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

namespace {

using opelixtest::CJpegShape;
using opelixtest::EJpegColour;
using opelixtest::JpegShaped;
using opelixtest::Noise;

struct ShapeCase {
  const char* name;
  QSize size;
  CJpegShape shape;
};

// Odd sizes, so that every component's last row and column of units is
// partly outside the picture.
const ShapeCase kShapes[] = {
    {"Baseline420", {333, 251}, {}},
    {"Baseline444", {333, 251}, {1, 1}},
    {"Baseline422", {333, 251}, {2, 1}},
    {"Baseline440", {333, 251}, {1, 2}},
    {"Baseline411", {333, 251}, {4, 1}},
    {"BaselineGrey", {333, 251}, {1, 1, false, EJpegColour::Grey}},
    {"BaselineGreySampled2x2", {333, 251}, {2, 2, false, EJpegColour::Grey}},
    {"BaselineCmyk", {201, 99}, {1, 1, false, EJpegColour::Cmyk}},
    {"BaselineRestartEveryThreeUnits", {333, 251}, {2, 2, false, EJpegColour::Colour, 3}},
    {"SequentialScanPerComponent", {333, 251}, {2, 2, false, EJpegColour::Colour, 0, true}},
    {"Progressive420", {333, 251}, {2, 2, true}},
    {"Progressive444", {333, 251}, {1, 1, true}},
    {"Progressive422", {333, 251}, {2, 1, true}},
    {"ProgressiveGrey", {333, 251}, {1, 1, true, EJpegColour::Grey}},
    {"ProgressiveGreySampled2x2", {333, 251}, {2, 2, true, EJpegColour::Grey}},
    {"ProgressiveRestartEveryUnit", {333, 251}, {2, 2, true, EJpegColour::Colour, 1}},
};

TEST(JpegWork, TheDecodersCountComesToTheForecastForEveryShape) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = JpegShaped(Noise(c.size.width(), c.size.height(), 5), c.shape);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<size_t>(bytes.size());
    // As a thumbnail (decoded at 1/8 or 2/8) and whole.
    for (const QSize& fit : {QSize(96, 96), QSize()}) {
      SCOPED_TRACE(fit.isValid() ? "thumbnail" : "whole");
      CPictureCost cost;
      ASSERT_TRUE(PictureCostOf(EPictureKind::Jpeg, data, size, fit, cost));
      COpelix opelix;
      const QImage* image = fit.isValid()
                                ? opelix.LoadThumbNail(data, size, QRect(QPoint(0, 0), fit), COpelix::kFitKeepAspect)
                                : opelix.Load(data, size);
      ASSERT_NE(image, nullptr);
      const CJpegWork work = LastJpegWork();
      EXPECT_EQ(work.budget, cost.work);
      EXPECT_EQ(work.done, cost.work);
      EXPECT_FALSE(work.stopped);
    }
  }
}

std::atomic<int> s_heldSteps{0};

class HeldToLess : public ::testing::Test {
 protected:
  void SetUp() override {
    s_heldSteps = 0;
    SetPictureRowHook([](int) { ++s_heldSteps; });
  }
  void TearDown() override {
    SetJpegWorkCap(0);
    SetPictureRowHook(nullptr);
  }
};

// An honest picture whose forecast is wrong (made small for the test): its
// decode stops at the budget, not at the end of the picture, and the
// picture is refused.
TEST_F(HeldToLess, ADecodeStopsAtItsBudgetWithinARowOfBlocks) {
  const CJpegShape baseline{}, progressive{2, 2, true};
  for (const CJpegShape& shape : {baseline, progressive}) {
    SCOPED_TRACE(shape.progressive ? "progressive" : "baseline");
    // 4:2:0, 512 pixels across: 32 units of 6 blocks a row, 192 blocks.
    const QByteArray bytes = JpegShaped(Noise(512, 384, 9), shape);
    const auto* data = bytes.constData();
    const auto size = static_cast<size_t>(bytes.size());
    SetJpegWorkCap(0);
    s_heldSteps = 0;
    COpelix whole;
    ASSERT_NE(whole.Load(data, size), nullptr);
    const uint64_t all = LastJpegWork().done;
    const int allSteps = s_heldSteps.load();

    SetJpegWorkCap(all / 4);
    s_heldSteps = 0;
    COpelix held;
    EXPECT_EQ(held.Load(data, size), nullptr);
    EXPECT_TRUE(held.Image().isNull());
    const CJpegWork work = LastJpegWork();
    EXPECT_TRUE(work.stopped);
    EXPECT_EQ(work.budget, all / 4);
    EXPECT_GT(work.done, work.budget);
    EXPECT_LE(work.done, work.budget + 192);
    EXPECT_LT(s_heldSteps.load(), allSteps / 2) << "the decode went on past its budget";
  }
}

}  // namespace
