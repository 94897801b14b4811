#pragma once
// The office page of the address card: company and its reading, department,
// title, office phones, mail, postal code, address and remark.
#include "AddressPageBase.h"

class CULDAObj;

class COfficePage : public CAddressPageBase {
  Q_OBJECT
 public:
  explicit COfficePage(QWidget* view);

  bool LoadFromRecord(CULDAObj* db, long recordId);
  bool SaveToRecord(CULDAObj* db);
  void ZipToAddress();
  void AddressToZip();
  void OnEnter() override;

  CPimEdit* Company() const { return m_company; }
  CPimEdit* Reading() const { return m_reading; }
  CPimEdit* Field(int id) const;

 protected:
  CPimEdit* MailField() const override { return Field(1086); }

 private:
  void OnReadingChanged(bool fromCompany);

  CPimEdit* m_company = nullptr;
  CPimEdit* m_reading = nullptr;
};
