#pragma once
// What the three pages of the address card share: their colour and the band
// painted along their top, the keyboard (Tab and Shift+Tab move through the
// fields and the postal-code buttons and hand the focus to the card at
// either end, Enter goes to the page, Ctrl+A selects all, Escape does
// nothing), the change report to the card (MsgId[0]) and the focus hand-off
// (MsgId[1]), the reading check and the postal-code conversions with their
// two buttons.
#include "WinTypes.h"

#include <QWidget>

#include <string>
#include <vector>

class COstra;
class CPimEdit;
class CQuenbyApp;
class QGridLayout;
class QPushButton;

class CAddressPageBase : public QWidget {
  Q_OBJECT
 public:
  // colorIndex: 2 office, 1 personal, 3 other data.
  CAddressPageBase(QWidget* view, int colorIndex, int firstFocusCode, int lastFocusCode);

  // Keeps the application object, the host wrapper and the card view.
  bool InitPage(CQuenbyApp* app, COstra* host, QWidget* view);
  // Enter on the page (the card routes it to the shown page).
  virtual void OnEnter() {}

  // The reading check: the first character a reading may not hold puts
  // *busy to 1; with mode 1 and not quiet, message 876 is shown (then *busy
  // is 0 again). The caret then stands one place to the left; the text is
  // never changed.
  static void CheckReading(CPimEdit* edit, int mode, unsigned* busy, bool quiet, COstra* host);

  const std::vector<CPimEdit*>& Fields() const { return m_fields; }
  // The postal-code buttons (null on a page without them).
  QPushButton* ZipButton() const { return m_zipToAddress; }
  QPushButton* AddressToZipButton() const { return m_addressToZip; }

 protected:
  // A field in the Tab ring after those made before; AddEdit also puts it
  // with its label on a row of the grid.
  CPimEdit* MakeEdit(int id, UINT limit, bool multiLine, int ime = -1, int link = 0);
  CPimEdit* AddEdit(QGridLayout* grid, int row, const char* label, int id, UINT limit, bool multiLine,
                    int ime = -1, int link = 0);
  // The two postal-code buttons on a row of the grid, next in the Tab ring
  // ("〒→住所" then "住所→〒"). Resting the pointer on "〒→住所" asks the
  // card for its balloon (MsgId[20]); Enter on it reaches OnEnter.
  void AddZipButtons(QGridLayout* grid, int row);
  void Report();                    // MsgId[0] to the card unless busy
  void HandOffFocus(int code);      // MsgId[1] to the card
  bool Loading() const { return m_loading; }
  void SetLoading(bool on) { m_loading = on; }
  // Postal code to address: the dialog given the code; on OK the code is
  // taken and the address appended when the field stays within 1024 bytes.
  void ZipToAddress(CPimEdit* zip, CPimEdit* address);
  // Address to postal code; an empty answer is taken only when takeEmpty.
  void AddressToZip(CPimEdit* zip, CPimEdit* address, bool takeEmpty);
  // Hands "mailto:" and the field's address to the mailer; 1 when empty.
  int MailTo(CPimEdit* mail);

  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  // The field that handles the mail request (MsgId[22]), or null.
  virtual CPimEdit* MailField() const { return nullptr; }

  QWidget* m_view;
  CQuenbyApp* m_app = nullptr;
  COstra* m_host = nullptr;
  unsigned m_busy = 0;
  int m_colorIndex;

 private:
  std::vector<CPimEdit*> m_fields;  // tab order
  std::vector<QWidget*> m_ring;     // what Tab walks: the fields' editors and the buttons
  QPushButton* m_zipToAddress = nullptr;
  QPushButton* m_addressToZip = nullptr;
  int m_firstFocusCode;
  int m_lastFocusCode;
  bool m_loading = false;
};
