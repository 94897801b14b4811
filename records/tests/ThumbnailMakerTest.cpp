// Pictures made off the window's thread: handed back on the asking thread
// through its loop, never to a maker that went meanwhile, and never made
// twice for one key while asked; stopped, a decode under way gives up and
// is not handed back.
#include "Opelix.h"
#include "PictureFixtures.h"
#include "PictureStop.h"
#include "RecordsTestDb.h"
#include "Thumbnail.h"
#include "ThumbnailMaker.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class ThumbnailMakerTest : public ::testing::Test {
 protected:
  void SetUp() override { rectest::EnsureApplication(); }

  static QImage Plain(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  }
};

TEST_F(ThumbnailMakerTest, MakesOffTheAskingThreadAndHandsBackThroughItsLoop) {
  CThumbnailMaker maker;
  // The standard library's thread ids: asking Qt for the picture thread's
  // QThread would adopt that thread into Qt, whose record of it outlives a
  // test application that is never destroyed.
  const std::thread::id asking = std::this_thread::get_id();
  std::thread::id madeOn;
  QImage got;
  int calls = 0;
  ASSERT_TRUE(maker.Ask(
      "a", [&madeOn] { madeOn = std::this_thread::get_id(); return Plain(8); },
      [&](const QImage& image) {
        ++calls;
        got = image;
        EXPECT_EQ(std::this_thread::get_id(), asking);
      }));
  // Asked again before it is back: not made twice.
  EXPECT_FALSE(maker.Ask("a", [] { return QImage(); }, [&](const QImage&) { ++calls; }));
  EXPECT_TRUE(maker.Asked("a"));
  EXPECT_EQ(calls, 0);  // nothing comes back outside the loop
  CThumbnailMaker::Settle();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(madeOn, asking);
  EXPECT_EQ(got.size(), QSize(8, 8));
  EXPECT_FALSE(maker.Asked("a"));
  EXPECT_EQ(maker.Waiting(), 0);
}

TEST_F(ThumbnailMakerTest, TheNewestAskIsMadeFirstAndOneAtATime) {
  CThumbnailMaker maker;
  std::promise<void> started, gate;
  std::shared_future<void> open = gate.get_future().share();
  std::vector<std::string> order;
  // The first ask holds the picture thread until the others are queued.
  maker.Ask("held", [&started, open] {
    started.set_value();
    open.wait();
    return Plain(1);
  }, [&](const QImage&) { order.push_back("held"); });
  started.get_future().wait();
  for (const char* key : {"older", "newer"})
    maker.Ask(key, [] { return Plain(1); }, [&order, key](const QImage&) { order.push_back(key); });
  gate.set_value();
  CThumbnailMaker::Settle();
  EXPECT_EQ(order, (std::vector<std::string>{"held", "newer", "older"}));
}

// A window closed while its picture is being made: the picture is thrown
// away, and what it had asked besides is never made.
TEST_F(ThumbnailMakerTest, AMakerThatGoesWhileItsPictureIsMadeIsToldNothing) {
  std::promise<void> started, gate;
  std::shared_future<void> open = gate.get_future().share();
  auto told = std::make_shared<int>(0);
  auto madeAfter = std::make_shared<int>(0);
  {
    CThumbnailMaker maker;
    maker.Ask("running", [&started, open] {
      started.set_value();
      open.wait();
      return Plain(4);
    }, [told](const QImage&) { ++*told; });
    started.get_future().wait();
    maker.Ask("queued", [madeAfter] { ++*madeAfter; return Plain(4); }, [told](const QImage&) { ++*told; });
  }  // the window goes here, its picture half made
  gate.set_value();
  CThumbnailMaker::Settle();
  QCoreApplication::processEvents();
  EXPECT_EQ(*told, 0);
  EXPECT_EQ(*madeAfter, 0);
}

TEST_F(ThumbnailMakerTest, DroppedAsksAreNotHandedBack) {
  CThumbnailMaker maker;
  int told = 0;
  maker.Ask("a", [] { return Plain(2); }, [&](const QImage&) { ++told; });
  maker.DropAll();
  EXPECT_EQ(maker.Waiting(), 0);
  CThumbnailMaker::Settle();
  EXPECT_EQ(told, 0);
  // The same key may be asked again at once.
  EXPECT_TRUE(maker.Ask("a", [] { return Plain(2); }, [&](const QImage&) { ++told; }));
  CThumbnailMaker::Settle();
  EXPECT_EQ(told, 1);
}

// The picture thread ends with the application object, before it is gone:
// a process of its own (no application object made before) counts its
// threads before the application, while a picture was made, and after.
int Threads() { return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// The application object of a death test's child process, the first made
// there; its arguments live as long as it does.
std::unique_ptr<QCoreApplication> ChildApplication() {
  if (QCoreApplication::instance()) std::exit(3);
  static int argc = 1;
  static char name[] = "vindle_tests";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

TEST(ThumbnailMakerApplication, ThePictureThreadEndsWithTheApplication) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto child = [] {
    const int before = Threads();
    auto app = ChildApplication();
    int told = 0;
    {
      CThumbnailMaker maker;
      maker.Ask("a", [] { return QImage(2, 2, QImage::Format_RGB32); }, [&told](const QImage&) { ++told; });
      CThumbnailMaker::Settle();
    }
    const int during = Threads();
    app.reset();
    std::exit(told == 1 && during > before && Threads() == before ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

// The program ends while a picture is being decoded: the decode gives up
// at its next row, so the application's end waits for a row, not for the
// rest of the picture. The row reader's hook holds the decode at its first
// row until the stop is asked: only the application's end can let it go on.
std::promise<void>* s_decoding = nullptr;
std::atomic<int> s_rowsRead{0};

TEST(ThumbnailMakerApplication, TheApplicationsEndStopsAPictureBeingDecoded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto child = [] {
    auto app = ChildApplication();
    // A picture of 16 bits a channel, whose thumbnail is read a row at a time.
    QImage deep(64, 64, QImage::Format_RGBA64);
    deep.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!deep.save(&buffer, "png")) std::exit(4);

    std::promise<void> decoding;
    s_decoding = &decoding;
    SetPictureRowHook([](int row) {
      ++s_rowsRead;
      if (row != 0) return;
      s_decoding->set_value();
      while (!PictureStopAsked()) std::this_thread::yield();
    });
    std::atomic<bool> workEnded{false}, made{false};
    {
      CThumbnailMaker maker;
      maker.Ask("deep", [png, &workEnded, &made] {
        COpelix opelix;
        const QImage* thumb = opelix.LoadThumbNail(png.constData(), static_cast<size_t>(png.size()),
                                                   QRect(0, 0, 16, 16), COpelix::kFitKeepAspect);
        made = thumb != nullptr;
        workEnded = true;
        return thumb ? *thumb : QImage();
      }, [](const QImage&) {});
      decoding.get_future().wait();
    }  // the window goes, its picture half read
    app.reset();
    SetPictureRowHook(nullptr);
    std::exit(workEnded && !made && s_rowsRead == 1 ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

// The picture thread is stopped while it decodes a PNG of 8 bits a channel
// at a file box cell's size inside the image reader (seconds for one of
// 30000 x 30000 pixels): the reader gives up at its next read of the file,
// the stop waits for the work to end, and nothing comes back to the window,
// not even a failed picture. The read hook holds the decode at its first
// read past the middle of the file until the stop is asked.
std::atomic<int64_t> s_holdFrom{-1};
std::atomic<int> s_readsSinceHeld{0};
std::atomic<bool> s_held{false};
std::promise<void>* s_holding = nullptr;

// Lets the test on once: at the held read, or when the work ends without
// one (never held, the work must not wait for a stop nobody asks).
void LetTestOn() {
  if (!s_held.exchange(true)) s_holding->set_value();
}

TEST_F(ThumbnailMakerTest, StoppingThePictureThreadStopsADecodeInsideTheReader) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("noise.png")).toStdString();
  QFile file(QString::fromStdString(path));
  const QByteArray png = opelixtest::Encoded(opelixtest::Noise(512, 512, 3), "png");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
  file.close();

  std::promise<void> holding;
  s_holding = &holding;
  s_holdFrom = png.size() / 2;
  SetPictureReadHook([](int64_t at) {
    if (s_held) {
      ++s_readsSinceHeld;
      return;
    }
    if (at < s_holdFrom) return;
    ++s_readsSinceHeld;
    LetTestOn();
    while (!PictureStopAsked()) std::this_thread::yield();
  });
  std::atomic<bool> ended{false}, made{false};
  int told = 0;
  CThumbnailMaker maker;
  maker.Ask(
      "noise",
      [path, &ended, &made] {
        const QImage thumbnail = DecodeThumbnail(path, 4);
        made = !thumbnail.isNull();
        ended = true;
        LetTestOn();
        return thumbnail;
      },
      [&told](const QImage&) { ++told; });
  holding.get_future().wait();
  CThumbnailMaker::StopPictureThread();
  SetPictureReadHook(nullptr);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(made);
  EXPECT_EQ(s_readsSinceHeld.load(), 1) << "the file read again";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(told, 0);

  // Asked after the stop, the thread starts again and the same file makes
  // its thumbnail.
  QImage again;
  maker.Ask("again", [path] { return DecodeThumbnail(path, 4); }, [&again](const QImage& t) { again = t; });
  CThumbnailMaker::Settle();
  EXPECT_EQ(again.size(), QSize(96, 96));
  // Stopped again, it leaves nothing of the thread for the process's end: a
  // thread adopted by Qt (the reader's device is an object of it) that lives
  // on past the end of a process whose application object is never deleted
  // is taken by the leak checker for a leak of Qt's record of the thread.
  CThumbnailMaker::StopPictureThread();
}

}  // namespace
