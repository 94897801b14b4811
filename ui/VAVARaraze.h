#pragma once
// VAVARaraze: the modules' message boxes, edit commands and palette relay,
// made on the stack with the owner window (or null).
//
// Boxes by number show the text of CMessageTable (a module's own number
// shows the module's text); boxes by text show the caller's CP932 text. The
// two optional texts, when given and not empty, follow the main text on
// lines of their own. Every box is modal (to the program; with MB_OWNERMODAL
// to its owner window alone), titled "Korvastel" (or the
// caption set for it), with the buttons and default button of the caller's
// type, and answers the button pressed (IDOK, IDCANCEL, IDYES, IDNO, ...). Callers bracket boxes with the
// host's modal-state calls themselves.
//
// Loading this library installs the numbered-box function of
// NumberedBox.h, so the frame's and the record caches' boxes show these
// texts too.
#include "BoxRequest.h"

#include <string>

class QWidget;

// The question an entry window asks when its record was changed by another
// window since it was loaded: Yes writes over that change, No (the
// default) keeps the window with its edits.
inline constexpr int kBoxOverwriteChanged = 890;
// A failed write ("データの書き込みに失敗しました。"): every save that the
// database refused reports it.
inline constexpr int kBoxWriteFailed = 758;
// What a write refused because another program holds the database (busy)
// says in place of kBoxWriteFailed: that it was not saved, why, and that a
// later try will do. UldaErrMsgDisp makes the exchange, so every save says
// it alike.
inline constexpr int kBoxSaveBusy = 891;

// Menu flags of the edit commands.
inline constexpr UINT MF_ENABLED = 0x0;
inline constexpr UINT MF_GRAYED = 0x1;

class VAVARaraze {
 public:
  explicit VAVARaraze(QWidget* owner = nullptr);
  // The caption of the boxes that follow (CP932); empty: "Korvastel".
  void SetCaption(const std::string& caption) { m_caption = caption; }
  // The boxes that follow ask about field: they stand beside it, where the
  // user still sees what is to be corrected, instead of over it.
  void KeepClearOf(const QWidget* field) { m_field = field; }

  // ---- boxes by number
  int WarnMessageBox(int number, UINT type = MB_OK, const char* text1 = nullptr, const char* text2 = nullptr);
  int InfoMessageBox(int number, const char* text1 = nullptr, const char* text2 = nullptr);
  int ErrorMessageBox(int number, UINT type = MB_OK, const char* text1 = nullptr, const char* text2 = nullptr);
  // The numbered text with a decimal value after it.
  int ErrorMessageBoxDec(int number, UINT type, long value);
  // A failed database status: the numbered text (the kind of work), the
  // status in words and as a number, and the caller's context number. A
  // write (kBoxWriteFailed) refused as busy shows kBoxSaveBusy, whose words
  // already hold the cause, with the numbers.
  int UldaErrMsgDisp(long status, int number, long context);
  // Asks kBoxOverwriteChanged; true when the user chose to overwrite.
  bool AskOverwriteChanged();

  // ---- boxes by text (CP932)
  int TmpWarnMessageBox(const std::string& text, UINT type = MB_OK, const char* text1 = nullptr,
                        const char* text2 = nullptr);
  int TmpErrorMessageBox(const std::string& text, UINT type = MB_OK, const char* text1 = nullptr,
                         const char* text2 = nullptr);
  int TmpInfoMessageBox(const std::string& text, const char* text1 = nullptr, const char* text2 = nullptr);

  // ---- edit commands on the edit that has the keyboard focus (a line edit
  // or a text edit); each does nothing without one.
  // The focused edit, or null; the CanEdit calls look it up themselves.
  QWidget* FindEditMap() const;
  UINT CanEditUndo() const;
  UINT CanEditCut() const;
  UINT CanEditCopy() const;
  UINT CanEditPaste() const;
  UINT CanEditSelectAll() const;
  bool EditUndo();
  bool EditCut();
  bool EditCopy();
  bool EditPaste();
  bool EditSelectAll();

  // ---- palette messages: nothing to realise on true-colour displays.
  int QueryNewPalette(QWidget* window);
  int PaletteChanged(QWidget* changedBy, QWidget* window);

 private:
  int Show(int number, BoxKind kind, UINT type, const std::string& text, const char* text1, const char* text2);
  int ShowNumbered(int number, BoxKind kind, UINT type, const char* text1, const char* text2);

  QWidget* m_owner;
  std::string m_caption;
  const QWidget* m_field = nullptr;
};
