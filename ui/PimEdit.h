#pragma once
// CPimEdit: the suite's edit field, one line or several. Its text limit
// (SetLimitText, the platform's EM_LIMITTEXT) counts CP932 bytes, a line
// break of a multi-line edit counting two (CR LF) as the records store it;
// typing, pasting or dropping past the limit keeps only the whole
// characters that fit. The text goes in and out as CP932.
//
// SetProPerty(ime, link):
//   ime 1   the input method is on while the field has the focus (Japanese
//           text); 0 the field takes direct input only (mail addresses)
//   link 1  a Ctrl+click puts the caret at the clicked place and sends
//           MsgId[22] to the parent (wParam the control id, lParam 0): the
//           owner opens the link word around the caret, or mails to the
//           field's address
// SetYomiWnd(source, reading) fills the reading field while the source is
// typed: each conversion the input method commits appends the kana that
// were typed for it. Input methods that show no pre-edit text give no
// reading; the reading is then typed by hand.
#include "WinTypes.h"

#include <QWidget>

#include <string>

class QLineEdit;
class QPlainTextEdit;

class CPimEdit : public QWidget {
  Q_OBJECT
 public:
  explicit CPimEdit(QWidget* parent = nullptr, bool multiLine = false);
  ~CPimEdit() override;

  // Places the edit; ES_MULTILINE in style makes it multi-line (only before
  // any text was set).
  bool Create(DWORD style, const QRect& rect, QWidget* parent, int id);
  void SetDlgCtrlID(int id) { m_id = id; }
  int GetDlgCtrlID() const { return m_id; }
  bool IsMultiLine() const { return m_plain != nullptr; }

  // 0: no limit.
  void SetLimitText(UINT bytes) { m_limit = bytes; }
  UINT GetLimitText() const { return m_limit; }

  // Text as CP932 (CR LF between lines). Setting it does not cut it to the
  // limit.
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  int GetWindowTextLength() const;  // bytes
  // Whether every character typed has a CP932 form: one that has none
  // (an emoji, a character of another script) comes out of GetWindowText
  // as '?', so a name or text with one is refused before it is stored.
  bool HoldsOnlyCp932() const;
  // The selection as byte offsets into GetWindowText.
  void GetSel(int& start, int& end) const;
  void SetSel(int start, int end);
  // Replaces the selection as typing would (the limit applies).
  void ReplaceSel(const std::string& text);
  void SetReadOnly(bool on);

  void SetProPerty(int ime, int link);
  static void SetYomiWnd(CPimEdit* source, CPimEdit* reading);
  // The reading that a commit of the input method gives: the commit itself
  // when it is kana, else the kana pre-edit that preceded it.
  static QString ReadingOf(const QString& lastPreedit, const QString& commit);

  QWidget* GetEditor() const;

 Q_SIGNALS:
  // The text changed by the user or the program (EN_CHANGE).
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString Text() const;
  void OnEdited();
  void SetEditorText(const QString& text, int cursor);
  void AppendReading(const QString& kana);

  QLineEdit* m_line = nullptr;
  QPlainTextEdit* m_plain = nullptr;
  QString m_last;  // the text after the last change, to find what a change inserted
  UINT m_limit = 0;
  int m_id = 0;
  bool m_inProgram = false;
  int m_ime = 1;
  int m_link = 0;
  CPimEdit* m_reading = nullptr;  // the reading field this one feeds
  QString m_preedit;
};
