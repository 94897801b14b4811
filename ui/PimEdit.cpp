/*
 * Wraps a QLineEdit or a QPlainTextEdit, of which one exists at a time, behind a single interface
 * in CP932 bytes. User edits arrive at OnEdited, which cuts them to the limit by comparing with
 * m_last and then emits changed. Program writes go through SetEditorText, which silences OnEdited,
 * so those callers set m_last and emit changed themselves. Positions pass through up to three
 * forms: the editor's own, the one with CR LF, and bytes. An event filter on the editor collects
 * readings and handles link clicks.
 */
#include "PimEdit.h"

#include "ByteLimit.h"
#include "CodePage.h"
#include "MsgId.h"
#include "MultiLineText.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QString ToCrLf(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return out;
}

QString FromCrLf(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

// Position in the CR LF form of text (of the editor) for a position in the
// editor's own form, and back.
int ToCrLfPos(const QString& text, int pos) { return pos + static_cast<int>(text.left(pos).count(QLatin1Char('\n'))); }
// Each CR before pos is a character the editor does not have: in "a\r\nb" position 3 becomes 2,
// just before the b.
int FromCrLfPos(const QString& crlf, int pos) {
  return pos - static_cast<int>(crlf.left(pos).count(QLatin1Char('\r')));
}

// Byte offset of character position pos of text, and back.
int BytesBefore(const QString& text, int pos) { return static_cast<int>(Cp932ByteLength(text.left(pos))); }
// Counts whole characters that fit in the given bytes, so an offset inside a character falls back
// to its start. With "aあb", 2 bytes give 1 character and 3 bytes give 2. Both halves of a
// surrogate pair are measured together.
int CharsBefore(const QString& text, int bytes) {
  int chars = 0;
  int used = 0;
  while (chars < text.size()) {
    const int len = text[chars].isHighSurrogate() && chars + 1 < text.size() ? 2 : 1;
    const int b = static_cast<int>(Cp932ByteLength(text.mid(chars, len)));
    if (used + b > bytes) break;
    used += b;
    chars += len;
  }
  return chars;
}

// True only if each character is hiragana, katakana or half-width katakana. Empty text gives
// false, so it never counts as a reading.
bool IsKana(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    const ushort u = c.unicode();
    const bool kana = (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F);
    if (!kana) return false;
  }
  return true;
}

}  // namespace

CPimEdit::CPimEdit(QWidget* parent, bool multiLine) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (multiLine) {
    m_plain = new QPlainTextEdit(this);
    m_plain->setTabChangesFocus(true);
    layout->addWidget(m_plain);
    connect(m_plain->document(), &QTextDocument::contentsChanged, this, [this] { OnEdited(); });
  } else {
    m_line = new QLineEdit(this);
    layout->addWidget(m_line);
    connect(m_line, &QLineEdit::textChanged, this, [this] { OnEdited(); });
  }
  QWidget* editor = GetEditor();
  setFocusProxy(editor);
  editor->installEventFilter(this);
  // A QPlainTextEdit gets its mouse events at the viewport but input method events at the editor
  // itself, so both are watched.
  if (m_plain) m_plain->viewport()->installEventFilter(this);
}

CPimEdit::~CPimEdit() = default;

bool CPimEdit::Create(DWORD style, const QRect& rect, QWidget* parent, int id) {
  if (!parent) return false;
  // The switch replaces the line editor and its connection, so it is made only while the field is
  // empty. SetReadOnly and SetProPerty act on the editor present at the call and so belong after
  // Create.
  if ((style & ES_MULTILINE) && !m_plain && Text().isEmpty()) {
    delete m_line;
    m_line = nullptr;
    m_plain = new QPlainTextEdit(this);
    m_plain->setTabChangesFocus(true);
    layout()->addWidget(m_plain);
    connect(m_plain->document(), &QTextDocument::contentsChanged, this, [this] { OnEdited(); });
    setFocusProxy(m_plain);
    m_plain->installEventFilter(this);
    m_plain->viewport()->installEventFilter(this);
  }
  setParent(parent);
  setGeometry(rect);
  m_id = id;
  setVisible(style & WS_VISIBLE);
  return true;
}

QWidget* CPimEdit::GetEditor() const {
  return m_plain ? static_cast<QWidget*>(m_plain) : static_cast<QWidget*>(m_line);
}

QString CPimEdit::Text() const { return m_plain ? m_plain->toPlainText() : m_line->text(); }

void CPimEdit::SetEditorText(const QString& text, int cursor) {
  // Setting the text fires the editor's change signal at once; the flag makes OnEdited return,
  // which would otherwise run again inside its own correction.
  m_inProgram = true;
  if (m_plain) {
    m_plain->setPlainText(text);
    QTextCursor c = m_plain->textCursor();
    // A QTextCursor refuses a position beyond the text, so the cursor is capped at its end.
    c.setPosition(std::min(cursor, static_cast<int>(text.size())));
    m_plain->setTextCursor(c);
  } else {
    m_line->setText(text);
    m_line->setCursorPosition(cursor);
  }
  m_inProgram = false;
}

void CPimEdit::OnEdited() {
  if (m_inProgram) return;
  const QString now = Text();
  if (m_limit) {
    // The limit counts a line break as two bytes, so both texts are compared with CR LF: "a\nb"
    // counts 4, not 3. The result and its cursor are turned back for the editor.
    const QString before = m_plain ? ToCrLf(m_last) : m_last;
    const QString after = m_plain ? ToCrLf(now) : now;
    const CFittedText fitted = FitToByteLimit(before, after, m_limit);
    if (fitted.text != after) {
      const QString text = m_plain ? FromCrLf(fitted.text) : fitted.text;
      const int cursor = m_plain ? FromCrLfPos(fitted.text, fitted.cursor) : fitted.cursor;
      SetEditorText(text, cursor);
    }
  }
  // The text is read again because the cut may have changed it. If nothing of the edit was kept,
  // it equals m_last and no signal goes out; this also drops the document's signals for mere
  // format changes.
  const QString result = Text();
  if (result == m_last) return;
  m_last = result;
  Q_EMIT changed();
}

void CPimEdit::SetWindowText(const std::string& text) {
  const QString t = m_plain ? TypedTextOf(text) : FromCp932(text);
  // m_last has to follow, since the next edit is compared with it to find what was inserted.
  m_last = t;
  SetEditorText(t, 0);
  Q_EMIT changed();
}

std::string CPimEdit::GetWindowText() const { return m_plain ? RecordTextOf(Text()) : ToCp932(Text()); }

int CPimEdit::GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }

bool CPimEdit::HoldsOnlyCp932() const {
  bool ok = true;
  ToCp932(Text(), &ok);
  return ok;
}

void CPimEdit::GetSel(int& start, int& end) const {
  const QString text = m_plain ? ToCrLf(Text()) : Text();
  int s = 0, e = 0;
  if (m_plain) {
    const QTextCursor c = m_plain->textCursor();
    // In "a\nb" a caret before the b is at 2 in the editor, 3 with CR LF, and so at byte 3.
    s = ToCrLfPos(Text(), c.selectionStart());
    e = ToCrLfPos(Text(), c.selectionEnd());
  } else if (m_line->hasSelectedText()) {
    s = m_line->selectionStart();
    e = s + static_cast<int>(m_line->selectedText().size());
  } else {
    // QLineEdit reports -1 as the start when nothing is selected, so the caret stands for both
    // ends.
    s = e = m_line->cursorPosition();
  }
  start = BytesBefore(text, s);
  end = BytesBefore(text, e);
}

void CPimEdit::SetSel(int start, int end) {
  const QString text = m_plain ? ToCrLf(Text()) : Text();
  // A negative end selects to the end of the text.
  const int endBytes = end < 0 ? static_cast<int>(Cp932ByteLength(text)) : end;
  int s = CharsBefore(text, start);
  int e = CharsBefore(text, endBytes);
  if (m_plain) {
    s = FromCrLfPos(text, s);
    e = FromCrLfPos(text, e);
    QTextCursor c = m_plain->textCursor();
    c.setPosition(s);
    // The anchor stays at s while the caret moves to e, which makes the selection.
    c.setPosition(e, QTextCursor::KeepAnchor);
    m_plain->setTextCursor(c);
  } else {
    m_line->setSelection(s, e - s);
  }
}

// m_inProgram stays false here, so the editor's signal runs OnEdited, which applies the limit and
// emits changed.
void CPimEdit::ReplaceSel(const std::string& text) {
  QString t = FromCp932(text);
  if (m_plain) {
    m_plain->insertPlainText(FromCrLf(t));
  } else {
    m_line->insert(t);
  }
}

void CPimEdit::SetReadOnly(bool on) {
  if (m_plain)
    m_plain->setReadOnly(on);
  else
    m_line->setReadOnly(on);
}

void CPimEdit::SetProPerty(int ime, int link) {
  m_ime = ime;
  m_link = link;
  QWidget* editor = GetEditor();
  editor->setAttribute(Qt::WA_InputMethodEnabled, ime != 0);
  editor->setInputMethodHints(ime ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
}

void CPimEdit::SetYomiWnd(CPimEdit* source, CPimEdit* reading) {
  if (!source) return;
  source->m_reading = reading;
  if (reading) {
    QPointer<CPimEdit> src(source);
    // Clears the pointer when the reading field is deleted, as AppendReading would otherwise write
    // to a dead object. A null reading simply ends the feeding.
    connect(reading, &QObject::destroyed, source, [src] {
      if (src) src->m_reading = nullptr;
    });
  }
}

// With かんじ as the last kana and 漢字 committed, the reading is かんじ; a commit of かな is its own
// reading. If neither is kana, the result is empty.
QString CPimEdit::ReadingOf(const QString& lastPreedit, const QString& commit) {
  if (IsKana(commit)) return commit;
  return IsKana(lastPreedit) ? lastPreedit : QString();
}

void CPimEdit::AppendReading(const QString& kana) {
  if (!m_reading || kana.isEmpty()) return;
  const QString before = m_reading->Text();
  // The kana go to the end of the reading, wherever its caret is, and are fitted to the reading
  // field's own limit rather than this one's.
  const CFittedText fitted = FitToByteLimit(before, before + kana, m_reading->m_limit);
  m_reading->m_last = fitted.text;
  m_reading->SetEditorText(fitted.text, static_cast<int>(fitted.text.size()));
  Q_EMIT m_reading->changed();
}

bool CPimEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::InputMethod && watched == GetEditor()) {
    auto* im = static_cast<QInputMethodEvent*>(event);
    if (!im->commitString().isEmpty()) {
      AppendReading(ReadingOf(m_preedit, im->commitString()));
      m_preedit.clear();
    } else if (IsKana(im->preeditString())) {
      // Pre-edit text that has turned into kanji matches no branch, so the last kana stay until
      // the commit. Typing かんじ, converting to 漢字 and committing thus appends かんじ. The event itself
      // still goes on to the editor.
      m_preedit = im->preeditString();
    } else if (im->preeditString().isEmpty()) {
      m_preedit.clear();  // the conversion was cancelled
    }
  }
  if (event->type() == QEvent::MouseButtonPress && m_link) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
      const QPoint at = mouse->position().toPoint();
      // The click position is relative to the watched widget, and cursorForPosition expects
      // viewport coordinates.
      if (m_plain && watched == m_plain->viewport()) {
        m_plain->setTextCursor(m_plain->cursorForPosition(at));
      } else if (m_line && watched == m_line) {
        m_line->setCursorPosition(m_line->cursorPositionAt(at));
      } else {
        return QWidget::eventFilter(watched, event);
      }
      GetEditor()->setFocus();
      // The caret is placed before the message, so the parent can find the clicked word with
      // GetSel. Returning true keeps the press from the editor.
      if (parentWidget()) SendMessage(parentWidget(), static_cast<UINT>(MsgId[22]), static_cast<WPARAM>(m_id), 0);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
