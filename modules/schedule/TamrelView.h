#pragma once
// The schedule entry window (kind 7): one entry in one of two forms (one
// day or a period), with its check, secret, pending and alarm. Storing,
// deleting and duplicating go through CTamrelEntryData; the validation is
// ValidateEntry's. An edit marks the window modified; the commands are
// enabled from that as the frame asks.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "DatabaseWindowView.h"
#include "TamrelEntryData.h"
#include "WinTypes.h"

#include <memory>
#include <vector>

class CPIMColor;
class CLinkListControl;
class CPIMList;
class CTamrelEntryForm;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class CTamrelView : public CDatabaseWindowView {
 public:
  explicit CTamrelView(CCommandFrame* frame);
  ~CTamrelView() override;

  bool Init() override;
  void OnCommand(UINT id) override;
  bool CommandState(UINT id, bool* enabled, bool* checked) override;
  // The store of command 32794 without the close: true when stored.
  bool Store();
  // Close with the question when modified.
  void CloseWithQuestion();
  // The question alone: true when the window may go (not modified, stored,
  // or the edits let go), false when the person keeps it.
  bool ConfirmClose();
  void CloseView() override;

  const CTamrelEntry& Entry() const { return m_entry; }
  bool IsModified() const { return m_modified != 0; }
  CTamrelEntryForm* VisibleForm() const;
  CPIMList* Links() const { return m_links; }
  QCheckBox* CheckBox() const { return m_check; }

 protected:
  bool event(QEvent* e) override;
  void OnAdviseData(int32_t kind, const CTipIDList& list) override;
  int32_t ShownRecord() const override { return m_closed ? 0 : m_entry.id; }
  const CLinkListControl* ShownLinks() const override { return m_closed ? nullptr : m_linkControl; }
  void OnTimeModeChange() override;
  void OnSecretModeChange() override;
  void OnRefresh() override;
  bool OnQueryCloseAsk() override;

 private:
  void Apply();
  void SetMode(int32_t folder);
  void MarkModified(int kind);
  void ShowFlags();
  // A calendar of form refused a day: the user is told and the calendars
  // go back to the form's dates.
  void DateRefused(CTamrelEntryForm* form);
  void ShowEntryError(int message, int location, int32_t status);
  void Subscribe();
  void Unsubscribe();
  void AlarmDialog();
  // The link list: shown from the entry's link ids (records that cannot
  // be read leave the links); the rest is the list's controller.
  void MakeLinkControl();
  void ReadLinks(std::vector<int32_t>& shown);
  void RebuildLinks();
  void ColourChosen();
  void Delete();
  void Duplicate();
  void PutOnBoard();
  void Repeat();
  bool Reload();

  std::unique_ptr<CTamrelEntryData> m_data;
  CTamrelEntry m_entry;
  int m_modified = 0;
  bool m_changed = false;
  int m_hourMode = 24;
  bool m_closed = false;
  CTamrelEntryForm* m_dayForm = nullptr;
  CTamrelEntryForm* m_periodForm = nullptr;
  QStackedWidget* m_forms = nullptr;
  QCheckBox* m_check = nullptr;
  QLabel* m_checkText = nullptr;
  QLabel* m_entryText = nullptr;
  QPushButton* m_secret = nullptr;
  QPushButton* m_pending = nullptr;
  QPushButton* m_alarmButton = nullptr;
  QLabel* m_alarmMark = nullptr;
  CPIMColor* m_colour = nullptr;
  CPIMList* m_links = nullptr;
  CLinkListControl* m_linkControl = nullptr;
  QRadioButton* m_dayButton = nullptr;
  QRadioButton* m_periodButton = nullptr;
  CAdviseRegistration m_registration;
};
