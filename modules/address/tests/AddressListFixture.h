/*
 * Puts people into a test database, opens the list window on it, and reads back both what the
 * window shows and what was stored. Put writes through the fixture's own object, while Read and
 * Setting each start a fresh CULDAObj, so their answers don't depend on what that object still
 * holds. Texts enter as UTF-8 literals, pass through Sj on the way in and through Cp932ToUtf8 on
 * the way out, so tests compare plain literals.
 */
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
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "ModuleWindows.h"
#include "PIMDropSource.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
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

class AddressListWindow : public korvtest::ModuleWindows<korvtest::ModuleTest> {
 protected:
  AddressListWindow() : ModuleWindows("addresses") {}
  // The drag runner is static, so it is cleared before the base teardown; otherwise one set by a
  // test would still be there for the next.
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    ModuleWindows::TearDown();
  }
  // Ids come back in the order of people. The index also becomes the private phone number, so the
  // third person gets "03-2" and records sharing a name can still be told apart.
  std::vector<int32_t> Put(const std::vector<Person>& people) {
    std::vector<int32_t> ids;
    const auto person = [&people](int i) {
      const Person& p = people[static_cast<size_t>(i)];
      korvfill::CAddressFields f;
      f.name = Sj(p.name);
      f.reading = Sj(p.reading);
      f.company = Sj(p.company);
      f.companyReading = Sj(p.companyReading);
      f.category = p.category;
      f.secret = p.secret;
      f.check = p.check;
      f.personalTel = "03-" + std::to_string(i);
      return f;
    };
    EXPECT_EQ(korvfill::FillAddresses(m_obj, m_db, static_cast<int>(people.size()), person, &ids), KIT_OK);
    return ids;
  }
  // Returns null when no window opened, so callers check before use. Reading is finished first, so
  // the rows are complete when the test looks.
  CAddressListView* OpenList() {
    CAddressListView* v = OpenWindow(NewAddressListFrame, AddressListViewOf);
    if (v) v->FinishReading();
    return v;
  }
  static bool Run(QWidget* v, UINT id) { return FrameOf(v)->RunCommand(id); }
  static std::vector<std::string> Names(CAddressListView* v) {
    v->FinishReading();
    std::vector<std::string> names;
    for (int i = 0; i < v->List()->GetItemCount(); ++i) names.push_back(Cp932ToUtf8(v->List()->GetData(i)->m_texts[2]));
    return names;
  }
  // A click on a row's name, as a person picks a record.
  static void ClickRow(CAddressListView* v, int row, Qt::KeyboardModifiers modifiers = {}) {
    // The name sits in column 2 once the model has more than two columns, otherwise in column 0.
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // view.
    QAbstractItemView* view = v->List()->GetView();
    const int column = view->model()->columnCount() > 2 ? 2 : 0;
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QString why;
    EXPECT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, modifiers, &why)) << why.toStdString();
  }
  static int RowOf(CAddressListView* v, int32_t id) {
    for (int row = 0; row < v->List()->GetItemCount(); ++row)
      if (v->List()->GetTipID(row) == id) return row;
    return -1;
  }
  // Rows are turned into ids because the control selects by id, so each number must name an
  // existing row.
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
    // A record that can't be read leaves found false, and check and name then hold only their
    // defaults.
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

};

}  // namespace addresstest
