/*
 * Builds the fields and buttons of a card page and keeps the keyboard, the change reports and the
 * postal-code dialogs working alike on them. InitPage supplies the application and host; the
 * derived page then makes its fields, and each one made joins the ring that eventFilter walks. The
 * page talks to the card view only by messages: Report for a change, HandOffFocus when Tab runs
 * off either end, and the hover request for a balloon. Report is held back by the loading flag and
 * by m_busy, so code that fills fields must set and clear the loading flag around it.
 */
#include "AddressPageBase.h"

#include "AddressPageRules.h"
#include "CodePage.h"
#include "ColorRef.h"
#include "MessageBoxFlags.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMHoverWatch.h"
#include "PimEdit.h"
#include "QuenbyApp.h"
#include "TarsenDialog.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <optional>

CAddressPageBase::CAddressPageBase(QWidget* view, int colorIndex, int firstFocusCode, int lastFocusCode)
    : QWidget(view), m_view(view), m_colorIndex(colorIndex), m_firstFocusCode(firstFocusCode),
      m_lastFocusCode(lastFocusCode) {}

// A null view keeps the one given to the constructor. Without an application the page keeps its
// inherited palette, and paintEvent falls back to that palette too.
bool CAddressPageBase::InitPage(CQuenbyApp* app, COstra* host, QWidget* view) {
  m_app = app;
  m_host = host;
  if (view) m_view = view;
  if (m_app) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(m_app->GetAddressBaseColor(m_colorIndex)));
    setPalette(p);
    setAutoFillBackground(true);
  }
  return true;
}

// Creation order is the Tab order, because the editor goes to the end of m_ring. The filter sits
// on the inner editor, the widget that receives the keys, and eventFilter compares against that
// same pointer. A negative ime leaves the input properties unset, and link is then ignored.
CPimEdit* CAddressPageBase::MakeEdit(int id, UINT limit, bool multiLine, int ime, int link) {
  auto* edit = new CPimEdit(this, multiLine);
  edit->Create(WS_VISIBLE | (multiLine ? ES_MULTILINE : 0), QRect(), this, id);
  edit->SetLimitText(limit);
  if (ime >= 0) edit->SetProPerty(ime, link);
  edit->GetEditor()->installEventFilter(this);
  m_fields.push_back(edit);
  m_ring.push_back(edit->GetEditor());
  return edit;
}

// A null label leaves column 0 of the row empty; the field stays in column 1.
CPimEdit* CAddressPageBase::AddEdit(QGridLayout* grid, int row, const char* label, int id, UINT limit,
                                    bool multiLine, int ime, int link) {
  CPimEdit* edit = MakeEdit(id, limit, multiLine, ime, link);
  if (label) grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

void CAddressPageBase::AddZipButtons(QGridLayout* grid, int row) {
  m_zipToAddress = new QPushButton(QStringLiteral("〒→住所"), this);
  m_zipToAddress->setObjectName(QStringLiteral("zipToAddress"));
  m_addressToZip = new QPushButton(QStringLiteral("住所→〒"), this);
  m_addressToZip->setObjectName(QStringLiteral("addressToZip"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_zipToAddress);
  buttons->addWidget(m_addressToZip);
  buttons->addStretch();
  grid->addLayout(buttons, row, 1);
  for (QPushButton* b : {m_zipToAddress, m_addressToZip}) {
    b->setAutoDefault(false);
    b->installEventFilter(this);
    m_ring.push_back(b);
  }
  // The button travels in the LPARAM as a QWidget pointer, so it is converted to QWidget before
  // the reinterpret_cast; a receiver must cast back to exactly that type.
  new CPIMHoverWatch(m_zipToAddress, [this] {
    if (m_view)
      SendMessage(m_view, static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(static_cast<QWidget*>(m_zipToAddress)));
  });
}

// Silent while fields are being loaded, so that filling a page does not count as an edit, and
// while m_busy is 1. Any other value of m_busy is put back to 0 before the card is told.
void CAddressPageBase::Report() {
  if (m_loading || m_busy == 1) return;
  m_busy = 0;
  if (m_view) SendMessage(m_view, static_cast<UINT>(MsgId[0]), 0, 0);
}

void CAddressPageBase::HandOffFocus(int code) {
  if (m_view) SendMessage(m_view, static_cast<UINT>(MsgId[1]), static_cast<WPARAM>(code), 0);
}

// Handles key presses of ring members only; everything else goes to the base class. Returning true
// swallows the key, so neither the editor nor Qt's own focus chain sees it.
bool CAddressPageBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const auto it = std::find(m_ring.begin(), m_ring.end(), watched);
  if (it == m_ring.end()) return QWidget::eventFilter(watched, event);
  const int at = static_cast<int>(it - m_ring.begin());
  const int last = static_cast<int>(m_ring.size()) - 1;
  // Shift+Tab comes as Backtab from a keyboard, as Tab with Shift from others.
  const int pressed = key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) ? Qt::Key_Backtab : key->key();
  switch (pressed) {
    // With five widgets in the ring, Tab at index 4 hands the focus to the card with
    // m_lastFocusCode, while at index 1 it moves to index 2.
    case Qt::Key_Tab:
      if (at == last) HandOffFocus(m_lastFocusCode);
      else m_ring[static_cast<size_t>(at + 1)]->setFocus(Qt::TabFocusReason);
      return true;
    case Qt::Key_Backtab:
      if (at == 0) HandOffFocus(m_firstFocusCode);
      else m_ring[static_cast<size_t>(at - 1)]->setFocus(Qt::BacktabFocusReason);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnEnter();  // never into the edit or the button itself
      return true;
    case Qt::Key_Escape:
      return true;  // the page never closes
    case Qt::Key_A:
      // Only a field's editor matches here; on a postal-code button the loop finds nothing and the
      // key goes on to the base class.
      if (key->modifiers() & Qt::ControlModifier) {
        for (CPimEdit* field : m_fields) {
          if (field->GetEditor() != watched) continue;
          field->SetSel(0, static_cast<int>(field->GetWindowText().size()));
          return true;
        }
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// The mail request is answered only by a page whose MailField is not null, and its result is
// MailTo's 0 or 1. On other pages the message falls through to QWidget.
bool CAddressPageBase::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (static_cast<int>(m->message()) == MsgId[22] && MailField()) {
      m->setResult(MailTo(MailField()));
      return true;
    }
  }
  return QWidget::event(e);
}

void CAddressPageBase::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  // The band along the top in the page's colour marks which page is shown.
  QPainter p(this);
  const QColor color = m_app ? ToQColor(m_app->GetAddressBaseColor(m_colorIndex)) : palette().window().color();
  // The rectangle is as wide as the page but starts at x 3, so its right end is clipped. The white
  // line at x 2 runs down just left of it.
  p.fillRect(QRect(3, 0, width(), 3), color.darker(110));
  p.setPen(Qt::white);
  p.drawLine(2, 0, 2, height());
}

// Reads the selection first, since the focus change and the box below may disturb it. Any mode but
// 1 accepts every text, and an empty text is valid as well.
void CAddressPageBase::CheckReading(CPimEdit* edit, int mode, unsigned* busy, bool quiet, COstra* host) {
  int start = 0, end = 0;
  edit->GetSel(start, end);
  const std::string text = edit->GetWindowText();
  const bool invalid = mode == 1 && FirstInvalidReadingChar(text) >= 0;
  if (!invalid) {
    edit->SetSel(start, end);
    return;
  }
  *busy = 1;
  // When quiet, *busy stays 1 for the caller to see. Otherwise it is 1 only until the box closes,
  // which keeps Report silent meanwhile if busy points at the page's m_busy.
  if (!quiet) {
    edit->GetEditor()->setFocus();
    std::optional<CModalBracket> modal;
    if (host) modal.emplace(*host, edit);
    VAVARaraze(edit).WarnMessageBox(876, MB_OK);
    *busy = 0;
  }
  // A caret at 4 goes to 3; one at 0 stays there, as the clamp keeps both ends from going
  // negative.
  edit->SetSel(std::max(0, start - 1), std::max(0, end - 1));
}

// Any result but IDCANCEL is taken as acceptance. The code is replaced even when the address does
// not fit: 1000 bytes plus 30 found leaves the address alone, yet the new code stays and the
// change is reported.
void CAddressPageBase::ZipToAddress(CPimEdit* zip, CPimEdit* address) {
  CTarsenDialog dialog(this);
  dialog.SetZipCodeString(zip->GetWindowText());
  int result;
  {
    // The inner block ends the modal bracket as soon as the dialog closes, before any field is
    // written. Without a host the dialog runs unbracketed.
    std::optional<CModalBracket> modal;
    if (m_host) modal.emplace(*m_host, this);
    result = dialog.DoModal();
  }
  if (result == IDCANCEL) return;
  zip->SetWindowText(dialog.GetZipCodeString());
  std::string text = address->GetWindowText();
  // The address field keeps its text when the joined one would not fit.
  if (AppendAddress(text, dialog.GetAddressString())) address->SetWindowText(text);
  Report();
}

void CAddressPageBase::AddressToZip(CPimEdit* zip, CPimEdit* address, bool takeEmpty) {
  CTarsenDialog dialog(this);
  dialog.SetAddressString(address->GetWindowText());
  int result;
  {
    std::optional<CModalBracket> modal;
    if (m_host) modal.emplace(*m_host, this);
    result = dialog.DoModal();
  }
  if (result == IDCANCEL) return;
  const std::string code = dialog.GetZipCodeString();
  // Leaves before Report, so a refused empty answer neither clears the code nor marks the card as
  // changed.
  if (code.empty() && !takeEmpty) return;
  zip->SetWindowText(code);
  Report();
}

int CAddressPageBase::MailTo(CPimEdit* mail) {
  const std::string address = mail->GetWindowText();
  if (address.empty()) return 1;
  // Override cursors stack in Qt, so each one set needs its restore; a new early return must not
  // come between the two.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The address goes percent-encoded: a record's text cannot add headers or
  // parameters to the mail link.
  const QByteArray encoded = QUrl::toPercentEncoding(FromCp932(address), "@");
  if (m_app) m_app->SetUrlAddress("mailto:" + encoded.toStdString());
  QApplication::restoreOverrideCursor();
  return 0;
}
