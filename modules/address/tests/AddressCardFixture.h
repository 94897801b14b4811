/*
 * Drives a card window and checks the result through separate database objects. Put stores one
 * record through the test's own m_obj, OpenCard shows it, Type and Run act on the window, and Read
 * fetches the record with a new CULDAObj, so edits that only the card holds do not appear in a
 * result. Test text is UTF-8; it becomes CP932 on the way in and UTF-8 again on the way out.
 */
#pragma once
// The address card's window-test fixture: a database of the test's own,
// records put in and changed elsewhere by the test, the card frame opened
// through the module test host on a record, and the record read back from
// another database object.
#include "AddressCardFrames.h"
#include "AddressView.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "ModuleWindows.h"
#include "PIMDropSource.h"
#include "PIMTime.h"
#include "PimEdit.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "Sql.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace addresstest {

struct CardReadBack {
  bool found = false;
  std::string name, reading, officeTel;  // UTF-8
  int check = 0;
  int secret = 0;
  std::vector<uint8_t> portrait;
  std::vector<uint32_t> links;
  bool hasEntryDate = false;
};

class AddressCardWindow : public korvtest::ModuleWindows<korvtest::ModuleTest> {
 protected:
  AddressCardWindow() : ModuleWindows("address") {}
  // Tests set drag runners that capture their locals by reference, so the runner must not outlive
  // the test. An armed SQL fault is cleared first too, before the base class does its own
  // teardown.
  void TearDown() override {
    SqlFaults::Clear();
    CPIMDropSource::SetDragRunner(nullptr);
    ModuleWindows::TearDown();
  }

  int32_t Put(const std::string& name, int check = 0, const CSelectTips& links = {},
              const std::string& reading = "やまだ") {
    korvfill::CAddressFields f;
    f.name = Utf8ToCp932(name);
    f.reading = Utf8ToCp932(reading);
    f.check = check;
    f.links = links;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillAddresses(m_obj, m_db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }

  CardReadBack Read(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CardReadBack r;
    // A record that cannot be read comes back with found false and the other fields at their
    // defaults; tests of a deletion rely on this.
    if (other.GetTip(m_db, FUKURO_ADDRESS, id) != KIT_OK) return r;
    r.found = true;
    std::string s;
    if (other.GetName(s)) r.name = Cp932ToUtf8(s);
    s.clear();
    if (other.GetNameYomi(s)) r.reading = Cp932ToUtf8(s);
    s.clear();
    if (other.GetOfficeTel1(s)) r.officeTel = Cp932ToUtf8(s);
    other.GetCheck(&r.check);
    other.GetSecret(&r.secret);
    void* data = nullptr;
    uint16_t length = 0;
    // The length has 16 bits, so at most 65,535 bytes come back. They are copied because other
    // ends with this call.
    if (other.GetPortrait(&data, &length) && data)
      r.portrait.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length);
    CSelectTips links;
    if (other.GetLinkData(links))
      for (uint32_t l : links) r.links.push_back(l);
    CPIMTime t;
    r.hasEntryDate = other.GetEntryDay(t);
    return r;
  }

  // Another program's change, and its notice.
  void CheckElsewhere(int32_t id) {
    const auto check = [](CULDAObj& o) { return o.SetCheck(1) && o.SetCheckDate(CPIMTime(2024, 5, 6, 0, 0, 0)); };
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(korvfill::ChangeElsewhere(m_db, FUKURO_ADDRESS, id, check, true), KIT_OK);
  }
  void RemoveElsewhere(int32_t id) {
    ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(id)}, true), KIT_OK);
  }

  // An id of 0 opens a new, empty card. The result is nullptr when no card opens.
  CAddressView* OpenCard(int32_t id) { return OpenRecord(id, NewAddressFrame, AddressViewOf); }
  static bool Run(QWidget* v, UINT id) { return FrameOf(v)->RunCommand(id); }
  // End puts the caret behind the existing text, so typing adds to it: 太郎 typed into 山田 gives
  // 山田太郎. An empty text only presses End.
  static void Type(CPimEdit* edit, const QString& text) {
    QWidget* w = edit->GetEditor();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_End);
    for (const QChar c : text) {
      if (c.unicode() < 0x80)
        QTest::keyClick(w, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  // Each channel wraps at 256: pixel (40, 10) is set to (24, 50, 102), from 280 % 256, 50 and 34 *
  // 3.
  static std::string WriteJpeg(const QString& folder, const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256));
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path, "JPEG", 95));
    return path.toStdString();
  }
};

}  // namespace addresstest
