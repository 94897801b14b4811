#pragma once
// The postal-code dialog: a typed code turns into an address and an address
// into a code, from the nationwide dictionary. It also answers the address
// list's batch conversion without showing itself (ZipInitiate, AddressToZip,
// ZipTerminate). Strings in and out are CP932.
#include <QDialog>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CZipDictionary;
struct ZipCandidate;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CTarsenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CTarsenDialog(QWidget* parent = nullptr);
  ~CTarsenDialog() override;

  void SetZipCodeString(const std::string& code);
  void SetAddressString(const std::string& address);
  // Shows the dialog; IDOK with a candidate chosen, else IDCANCEL. When the
  // dictionary file cannot be used it says so and answers IDCANCEL.
  int DoModal();
  // The chosen candidate's "NNN-NNNN", and its prefecture, city and town.
  std::string GetZipCodeString() const { return m_zipCode; }
  std::string GetAddressString() const { return m_address; }

  // Batch use: 0 when the dictionary is open, negative when it is not available.
  int ZipInitiate();
  // 1 with the one code of an address, 2 with several candidates (in rank
  // order; a batch writes only the first answer), 0 when nothing matches.
  int AddressToZip(std::string_view address, std::vector<std::string>& codes);
  void ZipTerminate();

  // For the window's own tests.
  QLineEdit* CodeEdit() const { return m_codeEdit; }
  QLineEdit* AddressEdit() const { return m_addressEdit; }
  QTreeWidget* CandidateList() const { return m_list; }
  QPushButton* OkButton() const { return m_ok; }
  QLabel* StatusLabel() const { return m_status; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SearchByCode();
  void SearchByAddress();
  void ShowCandidates(std::vector<ZipCandidate> found, bool byCode);
  void UpdateOk();
  void Take();
  QString MissingFileText() const;

  std::unique_ptr<CZipDictionary> m_dict;
  int m_openStatus = 0;
  std::vector<ZipCandidate> m_found;
  // The texts the list's candidates were searched for (empty: not searched).
  QString m_searchedCode;
  QString m_searchedAddress;
  std::string m_zipCode;
  std::string m_address;
  QLineEdit* m_codeEdit = nullptr;
  QLineEdit* m_addressEdit = nullptr;
  QTreeWidget* m_list = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_ok = nullptr;
};
