// Pictures made off the window's thread: handed back on the asking thread
// through its loop, never to a maker that went meanwhile, and never made
// twice for one key while asked.
#include "ThumbnailMaker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

class ThumbnailMakerTest : public ::testing::Test {
 protected:
  int m_argc = 1;
  char m_name[16] = "vindle_tests";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QCoreApplication> m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);

  static QImage Plain(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  }
};

TEST_F(ThumbnailMakerTest, MakesOffTheAskingThreadAndHandsBackThroughItsLoop) {
  CThumbnailMaker maker;
  const QThread* asking = QThread::currentThread();
  const QThread* madeOn = nullptr;
  QImage got;
  int calls = 0;
  ASSERT_TRUE(maker.Ask(
      "a", [&madeOn] { madeOn = QThread::currentThread(); return Plain(8); },
      [&](const QImage& image) {
        ++calls;
        got = image;
        EXPECT_EQ(QThread::currentThread(), asking);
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

// The picture thread ends with the application object; a later one gets a
// new thread.
TEST_F(ThumbnailMakerTest, ThePictureThreadEndsWithTheApplication) {
  {
    CThumbnailMaker maker;
    maker.Ask("a", [] { return Plain(2); }, [](const QImage&) {});
    CThumbnailMaker::Settle();
  }
  m_app.reset();
  m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
  CThumbnailMaker maker;
  int told = 0;
  maker.Ask("b", [] { return Plain(2); }, [&](const QImage&) { ++told; });
  CThumbnailMaker::Settle();
  EXPECT_EQ(told, 1);
}

}  // namespace
