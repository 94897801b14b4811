#pragma once
// The organizer's full backup and restore driven as a person drives them,
// for the window tests of the host and the end-to-end run: the progress
// box found and its button pressed with the pointer, an organizer of the
// PX family filled, and the simulated organizer told what to do midway
// (QlaSim.h) on whichever adapter line the run takes.
#include "BackupDialog.h"
#include "CodePage.h"
#include "FamilyData.h"
#include "QlaSim.h"
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace backupsteps {

// An organizer of the PX family holding `count` records, each an item.
inline std::string PxOrganizer(int count, const char* name) {
  std::string data = familydata::kPxHeader;
  for (int i = 1; i <= count; ++i)
    data += familydata::PxItem(Utf8ToCp932(name) + " " + std::to_string(i) + "\x1F\n" + Utf8ToCp932("東京都千代田区"));
  return data + familydata::kPxEnd;
}

// The progress box of a run; shown only, or hidden too.
inline CBackupDialog* ProgressBox(bool shownOnly = true) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CBackupDialog*>(w); d && (!shownOnly || d->isVisible())) return d;
  return nullptr;
}

// Presses the progress box's button (中止, or 確認 at the end) with the
// pointer.
inline void PressProgressButton() {
  CBackupDialog* box = ProgressBox();
  ASSERT_TRUE(box);
  QString why;
  EXPECT_TRUE(userway::Click(box->Button(), box->Button()->rect().center(), Qt::LeftButton, {}, &why))
      << why.toStdString();
}

// The adapter libraries the link loads by the family's line, opened here
// too (from the folder the link loads them from): the same instances, so
// that a test reaches the organizer on whichever line the run takes.
class CSimulatedOrganizer {
 public:
  explicit CSimulatedOrganizer(const std::string& folder) {
    for (const char* name : {"/libqlairask.so", "/libqlamodem.so", "/libqlaircom.so"}) {
      void* adapter = dlopen((folder + name).c_str(), RTLD_NOW | RTLD_LOCAL);
      EXPECT_TRUE(adapter) << dlerror();
      if (!adapter) continue;
      m_adapters.push_back(adapter);
      auto* after = reinterpret_cast<decltype(&qlaSimAfter)>(dlsym(adapter, "qlaSimAfter"));
      EXPECT_TRUE(after) << name;
      if (after) m_after.push_back(after);
    }
  }
  ~CSimulatedOrganizer() {
    After(-1, kQlaSimTell, nullptr, nullptr);
    for (void* adapter : m_adapters) dlclose(adapter);
  }
  CSimulatedOrganizer(const CSimulatedOrganizer&) = delete;
  CSimulatedOrganizer& operator=(const CSimulatedOrganizer&) = delete;

  // What happens to the organizer midway (QlaSim.h), on every line.
  void After(int blocks, int what, QlaSimReached reached, void* context) {
    for (auto* after : m_after) after(blocks, what, reached, context);
  }

 private:
  std::vector<void*> m_adapters;
  std::vector<decltype(&qlaSimAfter)> m_after;
};

}  // namespace backupsteps
