#pragma once
// A host on the test modules (tests/module), with errors captured instead of
// shown, and helpers to open windows and read what reached them.
#include "Host.h"
#include "HostWindowControl.h"
#include "Ostra.h"
#include "module/TestModule.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <QStringList>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

class HostFixture : public ::testing::Test {
 protected:
  static CModuleTable TestTable() {
    return {
        {kTestDocKind, "korvtestmod", "TestmodDoc", "Testmod"},
        {kTestListKind, "korvtestmod", "TestmodList", "Testmod"},
        {kTestFrmKind, "korvtestmod", "TestmodFrm", "Testmod"},
        {33, "korvtestmod", "TestmodDoc", "Testmod"},
        {kBareDocKind, "korvtestmod_bare", "BareDoc", "Bare"},
        {kBareListKind, "korvtestmod_bare", "BareList", "Bare"},
        {kBareFrmKind, "korvtestmod_bare", "BareFrm", "Bare"},
        {21, "korvmissing", "Missing", "Missing"},
        {23, "korvtestmod", "NoSuch", "Testmod"},
    };
  }

  void SetUp() override {
    ClearEnv();
    MakeHost();
  }
  void TearDown() override {
    host.reset();
    ClearEnv();
  }
  static void ClearEnv() {
    unsetenv("KORV_TESTMOD_MASK");
    unsetenv("KORV_TESTMOD_FAIL");
    unsetenv("KORV_TESTMOD_KIND");
  }
  void MakeHost() {
    host.reset();
    host = std::make_unique<CHost>(TestTable(), KORV_TEST_MODULE_DIR);
    host->SetErrorReporter([this](const std::string& e) { errors.push_back(e); });
  }

  // Opens a window of kind through the host (database db, event mask) and
  // gives it; null when none was opened.
  QWidget* Open(int32_t kind, int32_t mask = 0xFFFF, int32_t db = 1, CWindowParams params = {}) {
    setenv("KORV_TESTMOD_MASK", std::to_string(mask).c_str(), 1);
    params.databaseId = db;
    const size_t before = host->Windows().size();
    const int32_t result = host->OpenKind(kind, std::move(params));
    unsetenv("KORV_TESTMOD_MASK");
    if (result != 1 || host->Windows().size() == before) return nullptr;
    return host->Windows().back()->Owner();
  }
  static COstra* Ostra(QWidget* w) { return w->findChild<COstra*>(); }
  static QStringList Events(QWidget* w) { return w->property("events").toStringList(); }
  CHostWindowControl* Control(QWidget* w) {
    for (auto* c : host->Windows())
      if (c->Owner() == w) return c;
    return nullptr;
  }
  // An exported function of a loaded test module.
  template <class Fn>
  Fn Resolve(const std::string& library, const char* name) {
    for (const auto& m : host->Loader().Modules())
      if (m->library == library) return reinterpret_cast<Fn>(m->handle->resolve(name));
    return nullptr;
  }

  std::unique_ptr<CHost> host;
  std::vector<std::string> errors;
};
