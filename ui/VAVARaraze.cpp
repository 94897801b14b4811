#include "VAVARaraze.h"

#include "BoxWindow.h"
#include "CodePage.h"
#include "EngineStatus.h"
#include "MessageTable.h"
#include "NestedLoopScope.h"
#include "NumberedBox.h"
#include "TextBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <string>

namespace {


QString ButtonText(int id) {
  switch (id) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("キャンセル");
    case IDABORT: return QStringLiteral("中止(&A)");
    case IDRETRY: return QStringLiteral("再試行(&R)");
    case IDIGNORE: return QStringLiteral("無視(&I)");
    case IDYES: return QStringLiteral("はい(&Y)");
    case IDNO: return QStringLiteral("いいえ(&N)");
    default: return QString::number(id);
  }
}

QMessageBox::ButtonRole RoleOf(int id) {
  switch (id) {
    case IDOK:
    case IDYES:
    case IDRETRY: return QMessageBox::AcceptRole;
    case IDNO: return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon IconOf(const CBoxRequest& r) {
  // The caller's icon wins; otherwise the function's.
  switch (r.type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: break;
  }
  switch (r.kind) {
    case BoxKind::Warn: return QMessageBox::Warning;
    case BoxKind::Error: return QMessageBox::Critical;
    case BoxKind::Info: break;
  }
  return QMessageBox::Information;
}

int RunBox(QWidget* owner, const CBoxRequest& r, const QWidget* field) {
  if (const BoxAnswerer& answerer = CurrentBoxAnswerer()) return answerer(r);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // A process without windows: the text still reaches the error output.
    qWarning("Korvastel: %s", Cp932ToUtf8(r.text).c_str());
    return r.defaultButton;
  }
  const auto makeBox = [&r](CBoxWindow& box) {
    box.setWindowTitle(r.caption.empty() ? QStringLiteral("Korvastel") : FromCp932(r.caption));
    box.setIcon(IconOf(r));
    QAbstractButton* escape = nullptr;
    for (int id : r.buttons) {
      QPushButton* b = box.addButton(ButtonText(id), RoleOf(id));
      b->setProperty("korvAnswer", id);
      if (id == r.defaultButton) box.setDefaultButton(b);
      if (id == r.escapeButton) escape = b;
    }
    box.setEscapeButton(escape);
    box.SetBoxText(FromCp932(r.text));
  };
  if (r.type & MB_OWNERMODAL) {
    // It stands over its owner until its OK, and keeps nobody waiting: the
    // caller (often inside the turn of work running elsewhere) goes on at
    // once, and so does that work.
    auto* box = new CBoxWindow(owner, field);
    makeBox(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
    box->show();
    return r.defaultButton;
  }
  // The box is a loop of its owner's window: made before the box, so that a
  // close of the window waits until the box is gone.
  CNestedLoopScope loop(owner);
  CBoxWindow box(owner, field);
  makeBox(box);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return r.escapeButton;
  return clicked->property("korvAnswer").toInt();
}

// Installs these boxes as every layer's numbered and text boxes when the
// library loads.
[[maybe_unused]] const bool installed = [] {
  SetNumberedBoxFunction([](QWidget* parent, int number) { return VAVARaraze(parent).WarnMessageBox(number, MB_OK); });
  SetTextBoxCaptionFunction([](QWidget* parent, const std::string& text, const std::string& caption, UINT type) {
    // A plain OK box informs; a box with a choice or an icon warns.
    VAVARaraze boxes(parent);
    boxes.SetCaption(caption);
    if (type == MB_OK) return boxes.TmpInfoMessageBox(text);
    return boxes.TmpWarnMessageBox(text, type);
  });
  return true;
}();

}  // namespace

VAVARaraze::VAVARaraze(QWidget* owner) : m_owner(owner) {}

int VAVARaraze::Show(int number, BoxKind kind, UINT type, const std::string& text, const char* text1,
                     const char* text2) {
  CBoxRequest r = BoxButtons(type);
  r.number = number;
  r.kind = kind;
  r.text = text;
  r.caption = m_caption;
  for (const char* extra : {text1, text2})
    if (extra && *extra) r.text += std::string("\n") + extra;
  return RunBox(m_owner, r, m_field);
}

int VAVARaraze::ShowNumbered(int number, BoxKind kind, UINT type, const char* text1, const char* text2) {
  const std::optional<std::string> text = CMessageTable::Instance().Text(number);
  // A number without a text still tells the user that something happened.
  const std::string shown =
      text ? *text : Sj(u8"メッセージ番号 ") + std::to_string(number) + Sj(u8" の文言がありません。");
  return Show(number, kind, type, shown, text1, text2);
}

int VAVARaraze::WarnMessageBox(int number, UINT type, const char* text1, const char* text2) {
  return ShowNumbered(number, BoxKind::Warn, type, text1, text2);
}

bool VAVARaraze::AskOverwriteChanged() {
  return WarnMessageBox(kBoxOverwriteChanged, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

int VAVARaraze::InfoMessageBox(int number, const char* text1, const char* text2) {
  return ShowNumbered(number, BoxKind::Info, MB_OK, text1, text2);
}

int VAVARaraze::ErrorMessageBox(int number, UINT type, const char* text1, const char* text2) {
  return ShowNumbered(number, BoxKind::Error, type, text1, text2);
}

int VAVARaraze::ErrorMessageBoxDec(int number, UINT type, long value) {
  const std::string code = Sj(u8"（エラーコード ") + std::to_string(value) + Sj(u8"）");
  return ShowNumbered(number, BoxKind::Error, type, code.c_str(), nullptr);
}

int VAVARaraze::UldaErrMsgDisp(long status, int number, long context) {
  const std::string codes = Sj(u8"（エラー番号 ") + std::to_string(status) + Sj(u8"、発生箇所 ") +
                            std::to_string(context) + Sj(u8"）");
  // Another program's batch holds the database: nothing is wrong with this
  // one, and the same save succeeds once that program lets go.
  if (status == ENGERR_BUSY && number == kBoxWriteFailed)
    return ShowNumbered(kBoxSaveBusy, BoxKind::Warn, MB_OK, codes.c_str(), nullptr);
  const std::string cause = CMessageTable::StatusText(status);
  return ShowNumbered(number, BoxKind::Error, MB_OK, cause.c_str(), codes.c_str());
}

int VAVARaraze::TmpWarnMessageBox(const std::string& text, UINT type, const char* text1, const char* text2) {
  return Show(0, BoxKind::Warn, type, text, text1, text2);
}

int VAVARaraze::TmpErrorMessageBox(const std::string& text, UINT type, const char* text1, const char* text2) {
  return Show(0, BoxKind::Error, type, text, text1, text2);
}

int VAVARaraze::TmpInfoMessageBox(const std::string& text, const char* text1, const char* text2) {
  return Show(0, BoxKind::Info, MB_OK, text, text1, text2);
}

int VAVARaraze::QueryNewPalette(QWidget*) { return 0; }
int VAVARaraze::PaletteChanged(QWidget*, QWidget*) { return 0; }
