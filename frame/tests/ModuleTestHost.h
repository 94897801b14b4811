#pragma once
// The host as every module's tests see it. CModuleTestHost stands in for
// the host control of each window and notes in a CHostLog what the
// windows asked of it: the host methods called in order, the windows asked
// for (kind, database and the ids passed), the properties set, the
// document path, the closes and the user-interface states. ModuleTest puts
// it in place for every window a test opens, with a database of the test's
// own, and notes every message box (its number, or its text for a box of
// the caller's words), answering Yes to a question and the default button
// otherwise unless the test answers itself.
//
// A module's test executable links the korvframe_testhost target.
#include "BoxRequest.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "HostControl.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "SelectTips.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvtest {

// A window asked for: NewRecordWindow, OpenWindow or OpenListWindow.
struct CHostWindowRequest {
  int32_t method = 0;  // the HostMethod_ value
  int32_t db = 0;
  int32_t kind = 0;
  std::vector<uint32_t> ids;  // the selection OpenWindow was given, if any
  int32_t folder = 0;         // OpenListWindow's folder
};

struct CHostLog {
  int32_t db = 0;                          // the database the host names (HostProp_DatabaseId)
  std::map<int32_t, int32_t> secretModes;  // GetSecretMode's answer by database (0 when not set)
  std::map<int32_t, int32_t> props;        // properties as set (a test may set them first)
  std::vector<int32_t> methods;            // every host method called, in order
  std::vector<CHostWindowRequest> opened;  // the windows asked for, in order
  std::string documentPath;                // the last one set, CP932
  int closed = 0;                          // WindowClosed calls
  std::vector<int32_t> uiStates;           // ChangeUIState, in order
  std::vector<std::vector<uint32_t>> sent;  // the records of each send to the organizer, in order
};

class CModuleTestHost : public IHostControl {
 public:
  explicit CModuleTestHost(CHostLog& log) : m_log(log) {}

  int32_t GetProperty(int32_t id) override { return id == HostProp_DatabaseId ? m_log.db : m_log.props[id]; }
  void SetProperty(int32_t id, int32_t v) override { m_log.props[id] = v; }
  void SetDocumentPath(const std::string& path) override { m_log.documentPath = path; }
  void SetOwnerWindow(QWidget*) override {}
  int32_t NewRecordWindow(int32_t db, int32_t kind) override {
    return Opened({HostMethod_NewRecordWindow, db, kind, {}, 0});
  }
  int32_t OpenWindow(int32_t db, int32_t kind, intptr_t p) override {
    CHostWindowRequest r{HostMethod_OpenWindow, db, kind, {}, 0};
    if (p) {
      for (uint32_t id : *reinterpret_cast<const CSelectTips*>(p)) r.ids.push_back(id);
    }
    return Opened(std::move(r));
  }
  int32_t OpenListWindow(int32_t db, int32_t kind, int32_t folder) override {
    return Opened({HostMethod_OpenListWindow, db, kind, {}, folder});
  }
  int32_t SendToOrganizer(int32_t, intptr_t p) override {
    m_log.sent.emplace_back();
    if (p)
      for (uint32_t id : *reinterpret_cast<const CSelectTips*>(p)) m_log.sent.back().push_back(id);
    return Called(HostMethod_SendToOrganizer, 0);
  }
  BOOL WindowClosed(int32_t) override {
    ++m_log.closed;
    return Called(HostMethod_WindowClosed, TRUE);
  }
  BOOL SetNotifyMask(int32_t) override { return Called(HostMethod_SetNotifyMask, TRUE); }
  BOOL SelectDate(int32_t, int32_t, int32_t) override { return Called(HostMethod_SelectDate, TRUE); }
  BOOL SelectDateRange() override { return Called(HostMethod_SelectDateRange, TRUE); }
  BOOL Notify(int32_t) override { return Called(HostMethod_Notify, TRUE); }
  int32_t GetDatabaseList(int32_t, intptr_t) override { return Called(HostMethod_GetDatabaseList, 0); }
  int32_t NotifyBox(int32_t, int32_t) override { return Called(HostMethod_NotifyBox, 1); }
  int32_t ActivateSubDialog(int32_t, int32_t) override { return Called(HostMethod_ActivateSubDialog, 0); }
  int32_t Activated() override { return Called(HostMethod_Activated, 1); }
  int32_t GetSecretMode(int32_t db) override { return Called(HostMethod_GetSecretMode, m_log.secretModes[db]); }
  int32_t ShowCalendarSettings(int32_t) override { return Called(HostMethod_ShowCalendarSettings, 0); }
  int32_t ChangeUIState(int32_t state) override {
    m_log.uiStates.push_back(state);
    return Called(HostMethod_ChangeUIState, 1);
  }

 private:
  int32_t Called(int32_t method, int32_t answer) {
    m_log.methods.push_back(method);
    return answer;
  }
  int32_t Opened(CHostWindowRequest request) {
    m_log.opened.push_back(std::move(request));
    return Called(m_log.opened.back().method, 1);
  }

  CHostLog& m_log;
};

class ModuleTest : public ::testing::Test {
 protected:
  explicit ModuleTest(std::string databaseName = "module") : m_databaseName(std::move(databaseName)) {}

  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    ASSERT_EQ(m_obj.Create(m_databaseName, &m_db), KIT_OK);
    m_log.db = m_db;
    m_oldFactory =
        SetHostControlFactory([this](IHostEventTarget*) { return std::make_unique<CModuleTestHost>(m_log); });
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      m_boxes.push_back(r.number ? std::to_string(r.number) : Cp932ToUtf8(r.text));
      if (m_answer) return m_answer(r);
      return r.type & MB_YESNO ? IDYES : r.defaultButton;
    });
  }
  void TearDown() override {
    QApplication::processEvents();
    SetBoxAnswerer(m_oldAnswerer);
    SetHostControlFactory(m_oldFactory);
  }

  // Seen from another database object.
  bool Exists(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    return other.GetTip(m_db, 0, id) == KIT_OK;
  }
  // The record's memo in UTF-8, "<none>" when it cannot be read.
  std::string MemoOf(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::string memo;
    if (other.GetTip(m_db, 0, id) != KIT_OK || !other.GetMemo(memo)) return "<none>";
    return Cp932ToUtf8(memo);
  }
  std::vector<uint32_t> Folder(int32_t folder) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.GetTipList(m_db, folder, ids);
    std::vector<uint32_t> out;
    for (uint32_t id : ids) out.push_back(id);
    return out;
  }

  // What another database object finds stored in folders, as one text that
  // names no id (so that two fixtures made alike, or copies, compare): per
  // folder its records' display texts and check marks, in sorted order; for
  // the information board, the texts of the records it links, in its order.
  std::string StoredState(const std::vector<int32_t>& folders) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    const auto shown = [&](uint32_t id) {
      std::string text;
      int check = 0;
      if (other.GetTip(m_db, 0, static_cast<int32_t>(id)) != KIT_OK) return std::string("<unread>");
      other.GetDisplayString(text);
      other.GetCheck(&check);
      return Cp932ToUtf8(text) + (check ? "/checked" : "");
    };
    std::string state;
    for (const int32_t folder : folders) {
      CSelectTips ids;
      if (other.GetTipList(m_db, folder, ids) != KIT_OK) return "<unread folder>";
      std::vector<std::string> texts;
      for (const uint32_t id : ids) {
        if (folder != FUKURO_BOARD) {
          texts.push_back(shown(id));
          continue;
        }
        CSelectTips links;
        if (other.GetTip(m_db, FUKURO_BOARD, static_cast<int32_t>(id)) != KIT_OK || !other.GetLinkData(links))
          return "<unread board>";
        for (const uint32_t link : links) texts.push_back(shown(link));
      }
      if (folder != FUKURO_BOARD) std::sort(texts.begin(), texts.end());
      state += std::to_string(folder) + ":";
      for (const std::string& t : texts) state += " [" + t + "]";
      state += "\n";
    }
    return state;
  }
  // Every record of the storage folders removed (the board's pins with
  // them), as another database object does it: a fixture made again.
  void RemoveAll(const std::vector<int32_t>& storageFolders) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    for (const int32_t folder : storageFolders) {
      CSelectTips ids;
      ASSERT_EQ(other.GetTipList(m_db, folder, ids), KIT_OK);
      if (!ids.IsEmpty()) {
        ASSERT_EQ(other.RemoveTip(m_db, folder, ids), KIT_OK);
      }
    }
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
  CHostLog m_log;
  std::vector<std::string> m_boxes;
  std::function<int(const CBoxRequest&)> m_answer;  // answers the boxes when set

 private:
  std::string m_databaseName;
  HostControlFactory m_oldFactory;
  BoxAnswerer m_oldAnswerer;
};

}  // namespace korvtest
