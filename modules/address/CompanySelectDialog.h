#pragma once
// The company selection dialog: the companies of the address records, one
// kana row at a time under twelve tab buttons, with a jump to a kana. The
// rows come from CompanyRowData; the dialog reads with a database object of
// its own and follows change notices while it is open. A row's read shows
// the wait box with 中止 when it runs past a moment (a million addresses);
// a row stopped so shows nothing and is read when it is next shown.
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "CompanyRowData.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class COstra;
class CPIMListCtrl;
class CPIMTabButton;
class CULDAObj;
class QPushButton;

class CCompanySelectDialog : public QDialog {
  Q_OBJECT
 public:
  CCompanySelectDialog(QWidget* parent, long dbId, COstra* host);
  ~CCompanySelectDialog() override;

  int DoModal();
  void SetSecretMode(long mode);
  // The chosen company, after IDOK (CP932).
  const std::string& CompanyName() const { return m_name; }
  const std::string& CompanyReading() const { return m_reading; }

  // Shows row 1..12 and jumps to kana (empty: the top), as a tab or a menu kana does.
  void OnKana(int row, const std::string& kana);
  int ShownRow() const { return m_settings.row; }
  CPIMListCtrl* List() const { return m_list; }
  CPIMTabButton* Tab(int row) const { return m_tabs[static_cast<size_t>(row - 1)]; }
  QPushButton* OkButton() const { return m_ok; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ShowRow();
  void Ok();
  void PressTab(int row);
  void ShowKanaMenu(int row);
  int SecretModeNow();

  std::unique_ptr<CULDAObj> m_obj;
  CAdviseRegistration m_registration;
  int32_t m_dbId;
  COstra* m_host;
  int m_secretMode = 0;
  CompanySettings m_settings;
  std::array<CompanyRow, 12> m_rows;
  std::array<bool, 12> m_loaded{};
  bool m_rowReading = false;        // a row is being read under its wait box
  bool m_changedMeanwhile = false;  // a change notice came while it was
  std::string m_name;
  std::string m_reading;
  CPIMListCtrl* m_list = nullptr;
  std::array<CPIMTabButton*, 12> m_tabs{};
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};
