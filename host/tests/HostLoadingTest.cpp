#include "HostFixture.h"
#include "HostMainWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTest>

#include <future>
#include <memory>

TEST_F(HostFixture, ModulesLoadByNameAndInitialiseOnce) {
  QWidget* a = Open(kTestDocKind);
  QWidget* b = Open(kTestDocKind);
  QWidget* c = Open(kTestListKind);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_EQ(c->property("kind").toInt(), kTestListKind);
  EXPECT_EQ(host->Loader().Modules().size(), 1u);
  int init = 0, idle = 0;
  Resolve<TestModStatsFn>("korvtestmod", "TestmodStats")(&init, &idle);
  EXPECT_EQ(init, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(HostFixture, TemplatePositionsFollowTheOrderOfInitialising) {
  // Each load starts afresh, so both orders can be seen.
  for (const bool listFirst : {false, true}) {
    SCOPED_TRACE(listFirst);
    MakeHost();
    const int32_t first = listFirst ? kTestListKind : kTestDocKind;
    const int32_t second = listFirst ? kTestDocKind : kTestListKind;
    QWidget* w1 = Open(first);
    QWidget* w2 = Open(second);
    ASSERT_TRUE(w1 && w2);
    EXPECT_EQ(w1->property("kind").toInt(), first);
    EXPECT_EQ(w2->property("kind").toInt(), second);
    int doc = 0, list = 0;
    using PositionsFn = int (*)(int*, int*);
    EXPECT_EQ(Resolve<PositionsFn>("korvtestmod", "TestmodPositions")(&doc, &list), 2);
    EXPECT_EQ(doc, listFirst ? 2 : 1);
    EXPECT_EQ(list, listFirst ? 1 : 2);
  }
}

TEST_F(HostFixture, FrameFormOpensMainFrames) {
  QWidget* w = Open(kTestFrmKind);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Frame");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->property("kind").toInt(), kTestFrmKind);
}

TEST_F(HostFixture, MissingModulesAndEntryPointsGiveAClearMessage) {
  struct Case {
    int32_t kind;
    const char* mentions;
  };
  // A kind the suite does not know is not named by its number.
  const Case cases[] = {{21, "korvmissing"}, {23, "NoSuchInit"}, {99, "求められたウィンドウがありません"}};
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(host->OpenKind(c.kind, {}), 2) << c.kind;
    ASSERT_EQ(errors.size(), 1u) << c.kind;
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
  }
  EXPECT_FALSE(host->CanOpen(21));
  EXPECT_FALSE(host->CanOpen(23));  // the library is there, its entry points are not: not offered
  EXPECT_TRUE(host->CanOpen(kTestDocKind));
}

TEST_F(HostFixture, AWindowThatFailsToOpenAnswersTwo) {
  setenv("KORV_TESTMOD_FAIL", "1", 1);
  EXPECT_EQ(host->OpenKind(kTestDocKind, {}), 2);
  EXPECT_TRUE(host->Windows().empty());
  EXPECT_TRUE(errors.empty());  // the asking window shows its own box
  unsetenv("KORV_TESTMOD_FAIL");
  EXPECT_EQ(host->OpenKind(kTestDocKind, {}), 1);
}

TEST_F(HostFixture, KeysGoThroughTheOwningModulesMessageEntry) {
  QWidget* own = Open(kTestDocKind);
  QWidget* other = Open(kBareDocKind);
  ASSERT_TRUE(own && other);
  QApplication::setActiveWindow(own);
  QTest::keyClick(own, Qt::Key_F5);
  QTest::keyClick(own, Qt::Key_A);
  EXPECT_EQ(own->property("translated").toInt(), 1);
  EXPECT_EQ(other->property("translated").toInt(), 0);

  // A message for another module's window: that module's entry answers 0.
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  HOSTMSG msg{other, &f5};
  QApplication::setActiveWindow(other);
  auto testmodFm = Resolve<ModuleMessageFn>("korvtestmod", "Testmodfm");
  auto bareFm = Resolve<ModuleMessageFn>("korvtestmod_bare", "Barefm");
  EXPECT_EQ(testmodFm(&msg), FALSE);
  EXPECT_EQ(bareFm(&msg), TRUE);
  EXPECT_EQ(other->property("translated").toInt(), 1);
}

TEST_F(HostFixture, IdleEntriesRunWhenTheLoopIsAboutToWait) {
  ASSERT_TRUE(Open(kTestDocKind));
  int init = 0, idle = 0;
  auto stats = Resolve<TestModStatsFn>("korvtestmod", "TestmodStats");
  host->RunIdle();
  stats(&init, &idle);
  EXPECT_EQ(idle, 3);  // counts 0, 1 and 2: the module asked twice for more

  // The loop ends the moment it is about to wait: the host, which listens
  // for that since it was made, has had its turn by then.
  QEventLoop loop;
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                   &QEventLoop::quit);
  loop.exec();
  int after = 0;
  stats(&init, &after);
  EXPECT_GT(after, idle);
}

TEST_F(HostFixture, VersionInfoFromTheModuleFileOrOneWithoutARecord) {
  ASSERT_TRUE(Open(kTestDocKind));
  ASSERT_TRUE(Open(kBareDocKind));
  _VERSIONINF record{};
  EXPECT_EQ(Resolve<ModuleVersionFn>("korvtestmod", "GetVersionInfo")(&record), 0);
  EXPECT_EQ(record.kind, 2);
  EXPECT_EQ(record.major, 1);
  EXPECT_EQ(record.minor, 0);
  EXPECT_EQ(record.buildHigh, 0);
  EXPECT_EQ(record.buildLow, 0);
  _VERSIONINF untouched{9, 9, 9, 9, 9};
  EXPECT_EQ(Resolve<ModuleVersionFn>("korvtestmod_bare", "GetVersionInfo")(&untouched), 1);
  EXPECT_EQ(untouched.kind, 9);
  EXPECT_EQ(untouched.major, 9);
}

// The suite quits while the picture thread runs a work of a module (a
// thumbnail of its list): the host's end stops that work and waits for it
// before it unloads the module, never after, when the work would go on in
// code that is gone. The work holds the thread until it is asked to stop.
TEST_F(HostFixture, TheQuitStopsAModulesPictureWorkBeforeTheModuleUnloads) {
  auto main = std::make_unique<CHostMainWindow>(*host, nullptr, 1);
  QWidget* w = Open(kTestDocKind);
  ASSERT_TRUE(w);
  CHeldPicture held;
  std::future<void> started = held.started.get_future();
  Resolve<TestModAskHeldPictureFn>("korvtestmod", "TestmodAskHeldPicture")(w, &held);
  started.wait();
  main->close();
  EXPECT_EQ(held.endedAt.load(), 0);
  main.reset();
  host.reset();
  EXPECT_EQ(held.endedAt.load(), 1);
  EXPECT_EQ(held.unloadedAt.load(), 2);
}
