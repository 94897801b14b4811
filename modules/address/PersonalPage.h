#pragma once
// The personal page of the address card: home phones, mail, postal code,
// address, birthday (year, month and day fields) and remark.
#include "AddressPageBase.h"

class CULDAObj;

class CPersonalPage : public CAddressPageBase {
  Q_OBJECT
 public:
  explicit CPersonalPage(QWidget* view);

  bool LoadFromRecord(CULDAObj* db, long recordId);
  bool SaveToRecord(CULDAObj* db);
  void ZipToAddress();
  void AddressToZip();
  void OnEnter() override;

  CPimEdit* Field(int id) const;

 protected:
  CPimEdit* MailField() const override { return Field(1092); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnBirthdayTyped(CPimEdit* field, int limit, CPimEdit* next);
  void OnBirthdayLeft(CPimEdit* field);

  CPimEdit* m_year = nullptr;
  CPimEdit* m_month = nullptr;
  CPimEdit* m_day = nullptr;
};
