#pragma once
// The address list's window-test fixture: a database of the test's own with
// people put in by the test, the list frame opened through the module test
// host, and what the list shows and what reached the database read back.
#include "AddressListCtrl.h"
#include "AddressListFrames.h"
#include "AddressListView.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "PIMDropSource.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace addresstest {

struct Person {
  const char* name;
  const char* reading;
  const char* company = "";
  const char* companyReading = "";
  int category = 0;
  int secret = 0;
  int check = 0;
};

class AddressListWindow : public korvtest::ModuleTest {
 protected:
  AddressListWindow() : ModuleTest("addresses") {}
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    for (auto& f : m_frames) delete f.data();
    ModuleTest::TearDown();
  }
  std::vector<int32_t> Put(const std::vector<Person>& people) {
    std::vector<int32_t> ids;
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (const Person& p : people) {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ADDRESS);
      m_obj.SetName(Sj(p.name));
      m_obj.SetNameYomi(Sj(p.reading));
      m_obj.SetOfficeName(Sj(p.company));
      m_obj.SetOfficeNameYomi(Sj(p.companyReading));
      m_obj.SetCategory1(p.category);
      m_obj.SetSecret(p.secret);
      m_obj.SetCheck(p.check);
      m_obj.SetPersonalTel("03-" + std::to_string(ids.size()));
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
      ids.push_back(id);
    }
    EXPECT_EQ(lock.Close(), KIT_OK);
    return ids;
  }
  CAddressListView* OpenList() {
    CCommandFrame* frame = NewAddressListFrame();
    if (!frame) return nullptr;
    m_frames.emplace_back(frame);
    frame->show();
    CAddressListView* v = AddressListViewOf(frame);
    v->FinishReading();
    return v;
  }
  static CCommandFrame* FrameOf(QWidget* v) { return static_cast<CCommandFrame*>(v->window()); }
  static bool Run(QWidget* v, UINT id) { return FrameOf(v)->RunCommand(id); }
  static std::vector<std::string> Names(CAddressListView* v) {
    v->FinishReading();
    std::vector<std::string> names;
    for (int i = 0; i < v->List()->GetItemCount(); ++i) names.push_back(Cp932ToUtf8(v->List()->GetData(i)->m_texts[2]));
    return names;
  }
  static void Select(CAddressListView* v, const std::vector<int>& rows) {
    CSelectTips ids;
    for (int r : rows) ids.Add(static_cast<uint32_t>(v->List()->GetTipID(r)));
    v->List()->SetSelectItems(&ids);
  }
  struct Stored {
    bool found = false;
    int check = 0;
    std::string name;
  };
  Stored Read(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    Stored s;
    if (other.GetTip(m_db, FUKURO_ADDRESS, id) != KIT_OK) return s;
    s.found = true;
    other.GetCheck(&s.check);
    other.GetName(s.name);
    s.name = Cp932ToUtf8(s.name);
    return s;
  }
  std::string Setting(const char* key) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::string value;
    other.EstFileReadStr(m_db, "Address", key, "<none>", value);
    return Cp932ToUtf8(value);
  }

  std::vector<QPointer<CCommandFrame>> m_frames;
};

}  // namespace addresstest
