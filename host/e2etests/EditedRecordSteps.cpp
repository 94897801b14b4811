/*
 * Puts a record into the database, opens its window from its list row and types into one field
 * without saving. A CEditedWindow tells the shared steps which folder, windows and field to use.
 * Opening stores the record's id and list window, so it must come before the stored text is read
 * back.
 */
#include "EditedRecordSteps.h"

#include "AddressCardCommands.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "PimEdit.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>

// The inner braces fill the CRecordWindow base; the field's object name, textIsName and the save
// command follow.
const CEditedWindow kEditedMemo{
    {"Memo", WindowKind_MemoList, WindowKind_Memo, FUKURO_MEMO, TIPFLAG_MEMO, "memoList"}, "body", false,
    MemoCmd_Save};
// The action item's and the schedule entry's are beside their modules'
// steps (ActionSteps.cpp, ScheduleSteps.cpp): the two modules' command
// headers name their list commands alike.
const CEditedWindow kEditedAddressCard{
    {"AddressCard", WindowKind_AddressList, WindowKind_AddressCard, FUKURO_ADDRESS, TIPFLAG_ADDRESS, "addressList"},
    "name",
    true,
    CardCmd_Save};

// A null field, or a widget of another kind, gives an empty string.
QString ShownInField(QWidget* field) {
  if (auto* edit = qobject_cast<CPimEdit*>(field)) return FromCp932(edit->GetWindowText());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) return plain->toPlainText();
  if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
  return {};
}

QMainWindow* CEditedRecordSteps::Open() {
  m_id = PutRecord(m_w.folder, m_w.tipFlag, [this](CULDAObj& obj) {
    if (m_w.textIsName) {
      obj.SetName(Utf8ToCp932("青木"));
      obj.SetNameYomi(Utf8ToCp932("あおき"));
    } else {
      obj.SetMemo(Utf8ToCp932("買い物"));
    }
    FillListedKind(obj, m_w.tipFlag);
  });
  m_list = OpenFromHost(m_w.listKind);
  return m_list ? OpenRecordFromList(m_list, m_w, m_id) : nullptr;
}

QWidget* CEditedRecordSteps::Field(QMainWindow* record) const {
  QWidget* field = nullptr;
  // Hidden widgets of the same name are skipped; with several visible the last one wins, with none
  // the result is null.
  for (QWidget* f : record->findChildren<QWidget*>(QString::fromLatin1(m_w.field)))
    if (f->isVisible()) field = f;
  return field;
}

QMainWindow* CEditedRecordSteps::OpenAndType(const QString& typed, QString* shown) {
  QMainWindow* record = Open();
  if (!record) return nullptr;
  QWidget* field = Field(record);
  EXPECT_NE(field, nullptr) << m_w.field;
  // EXPECT_NE records the failure but goes on, so null must be stopped here before the click.
  if (!field) return nullptr;
  QString why;
  EXPECT_TRUE(userway::Click(field, field->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  Type(record, typed);
  *shown = ShownInField(field);
  // Contains, not equals: the field already held the record's text.
  EXPECT_TRUE(shown->contains(typed)) << shown->toStdString();
  return record;
}

std::string CEditedRecordSteps::Stored() {
  std::string text;
  // GetTip returns 0 on success, and GetName or GetMemo then reads from the record it fetched.
  if (m_run.Outside().GetTip(m_run.Db(), 0, m_id) != 0) return "<none>";
  const bool read = m_w.textIsName ? m_run.Outside().GetName(text) : m_run.Outside().GetMemo(text);
  return read ? Cp932ToUtf8(text) : "<none>";
}
