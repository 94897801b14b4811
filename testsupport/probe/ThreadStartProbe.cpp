// Tests that start threads in each way the thread-start watch tells apart
// (ThreadStartWatch.h). No test of the suite: ThreadStartCheck.cmake runs
// each one alone, as CTest does, and reads the watch's verdict.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

TEST(Probe, StartsNone) { SUCCEED(); }

TEST(Probe, StartsAStdThread) {
  std::thread thread([] {});
  thread.join();
}

TEST(Probe, StartsAQThread) {
  const std::unique_ptr<QThread> thread(QThread::create([] {}));
  thread->start();
  thread->wait();
}

TEST(Probe, StartsAThreadOfQtsPool) {
  QThreadPool pool;  // a pool of the test's own: its thread is new
  pool.start([] {});
  pool.waitForDone();
}

// Qt's raster painting fills a large area with threads of its own pool.
TEST(Probe, LeavesQtToFillALargePicture) {
  static int argc = 1;
  static char name[] = "thread_start_probe";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  QImage picture(2000, 2000, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 2000, 2000);
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, Qt::blue);
  painter.fillRect(picture.rect(), gradient);
  painter.end();
  QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
