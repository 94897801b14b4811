#include "FaceWnd.h"

#include "CodePage.h"
#include "ClipboardPicture.h"
#include "DefaultFace.h"
#include "DocTipTreat.h"
#include "FaceRules.h"
#include "InputFile.h"
#include "MsgId.h"
#include "Opelix.h"
#include "Ostra.h"
#include "PIMDropData.h"
#include "PIMDropTarget.h"
#include "ThumbnailMaker.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"
#include "WorkBox.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace {

const QRect kFaceArea(0, 0, kFaceWidth, kFaceHeight);

// A dropped file is read at once (the drop may remove a copy of ours right
// after), and decoded later off the window's thread. Up to a size far past
// any photograph; what its header declares is bounded when it is decoded.
std::shared_ptr<const std::string> ReadDropped(const std::string& path) {
  auto bytes = std::make_shared<std::string>();
  if (ReadInputFile(path, size_t{128} << 20, bytes.get()) != InputFileStatus::Read || bytes->empty()) return nullptr;
  return bytes;
}

// The face fitted into its area from a picture's bytes; null when they do
// not decode.
QImage FaceFrom(const std::string& bytes) {
  COpelix face;
  const QImage* image = face.LoadThumbNail(bytes.data(), bytes.size(), kFaceArea, COpelix::kFitKeepAspect);
  return image ? *image : QImage();
}

// The box the card shows while it waits for a dropped picture: what it
// waits for, a bar that shows it works (a decode has no measure of its
// progress), and 中止, which Esc and the box's close press too; the
// button.
QPushButton* BuildWaitBox(CWorkBox* box) {
  box->setObjectName(QStringLiteral("faceWaitBox"));
  box->setWindowTitle(box->parentWidget()->window()->windowTitle());
  box->setWindowModality(Qt::ApplicationModal);
  auto* text = new QLabel(QStringLiteral("顔写真を読み込んでいます。しばらくお待ちください。"), box);
  auto* bar = new QProgressBar(box);
  bar->setRange(0, 0);
  auto* stop = new QPushButton(QStringLiteral("中止"), box);
  stop->setAutoDefault(false);
  box->SetWorkButton(stop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(stop);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(text);
  layout->addWidget(bar);
  layout->addLayout(buttons);
  box->setMinimumWidth(320);
  return stop;
}

bool IsShortcut(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".lnk";
}

}  // namespace

CFaceWnd::CFaceWnd(UINT id, QWidget* view, COstra* host)
    : QWidget(view), m_id(id), m_view(view), m_host(host), m_picture(std::make_unique<COpelix>()),
      m_target(std::make_unique<CPIMDropTarget>(this)), m_maker(std::make_unique<CThumbnailMaker>()) {
  setObjectName(QStringLiteral("face"));
  setFixedSize(kFaceWidth, kFaceHeight);
  setFocusPolicy(Qt::ClickFocus);
  setToolTip(QStringLiteral("顔写真"));
  m_target->SetDropFormat(PIMDROP_FILES | PIMDROP_PICTURE | PIMDROP_PICTUREPOINT);
  m_target->Register(this);
  ShowDefaultPicture();
}

CFaceWnd::~CFaceWnd() { m_target->Revoke(); }

const QImage& CFaceWnd::Shown() const { return m_picture->Image(); }

void CFaceWnd::Supersede() {
  ++m_asked;
  m_dropPending = false;
  if (m_waiting) m_waiting->quit();  // the face the card writes is the one shown now
}

void CFaceWnd::ShowDefaultPicture() {
  Supersede();
  m_pictureShown = m_picture->Load(DefaultFacePicture()) != nullptr;
  update();
}

BOOL CFaceWnd::SetPicture(const std::vector<uint8_t>& stored) {
  // A field that cannot be read shows the default face, without a box.
  ShowDefaultPicture();
  if (stored.empty()) return FALSE;
  auto bytes = std::make_shared<const std::string>(stored.begin(), stored.end());
  Decode([bytes] { return FaceFrom(*bytes); }, false);
  return TRUE;
}

void CFaceWnd::Decode(std::function<QImage()> work, bool dropped) {
  Supersede();
  const uint64_t asked = m_asked;
  m_dropPending = dropped;
  m_maker->Ask(std::to_string(asked), std::move(work), [this, asked, dropped](const QImage& face) {
    if (asked != m_asked) return;  // superseded
    m_dropPending = false;
    if (face.isNull() || !m_picture->Load(face)) {
      if (!dropped) {
        ShowDefaultPicture();
      } else if (m_waiting) {
        // The wait says it once its box is down.
        m_dropFailed = true;
        m_waiting->quit();
      } else {
        DropError(2);
      }
      return;
    }
    m_pictureShown = true;
    m_picture->ZoomInOut(kFaceArea, COpelix::kFitKeepAspect);
    if (dropped) m_faceChanged = true;
    update();
    if (m_waiting) m_waiting->quit();
  });
  // The card changed with the drop, not when the picture comes back: a
  // close or quit meanwhile asks, and a save waits for it.
  if (dropped) TellCard();
}

CFaceWnd::EAwait CFaceWnd::AwaitPicture() {
  if (!m_dropPending) return EAwait::kReady;
  m_dropFailed = false;
  bool closing = false;
  {
    // A close that comes meanwhile (the record removed elsewhere) waits for
    // the box, and runs as the bracket ends.
    std::optional<CModalBracket> modal;
    if (m_host) modal.emplace(*m_host, QApplication::focusWidget());
    CWorkBox box(this);
    QEventLoop loop;
    QObject::connect(BuildWaitBox(&box), &QPushButton::clicked, &loop, &QEventLoop::quit);
    m_waiting = &loop;
    QApplication::setOverrideCursor(Qt::ArrowCursor);  // the box is an answer to wait for
    box.show();
    loop.exec();
    QApplication::restoreOverrideCursor();
    m_waiting = nullptr;
    // Asked before the bracket ends: its end runs the close that waited.
    closing = m_host && m_host->CloseWaiting();
  }
  if (closing) {
    // The card has gone: nothing of it is written, so a picture that could
    // not be read is not said over a window that is no longer there.
    m_dropFailed = false;
    return EAwait::kClosed;
  }
  if (m_dropFailed) {
    m_dropFailed = false;
    DropError(2);
    return EAwait::kUnreadable;
  }
  return m_dropPending ? EAwait::kStopped : EAwait::kReady;
}

BOOL CFaceWnd::SetPicture(const QImage& picture) {
  Supersede();
  if (picture.isNull() || !m_picture->Load(picture)) {
    m_pictureShown = false;
    PostMessage(this, static_cast<UINT>(MsgId[2]), 2, 0);
    return FALSE;
  }
  m_pictureShown = true;
  m_picture->ZoomInOut(kFaceArea, COpelix::kFitKeepAspect);
  update();
  return TRUE;
}

BOOL CFaceWnd::SavePicture(std::vector<uint8_t>* bytes) const {
  std::vector<uint8_t> saved = m_picture->Save(kFaceBytesLimit, QRect(), COpelix::kSaveJpeg);
  if (saved.empty()) return FALSE;
  *bytes = std::move(saved);
  return TRUE;
}

int CFaceWnd::GetPasteMenuState() const {
  // The best format of the three is the text when there is one.
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (!clip || clip->hasText() || !clip->hasImage()) return 1;
  return 0;
}

BOOL CFaceWnd::PasteBitmap() {
  if (GetPasteMenuState() != 0) return FALSE;
  // A picture offered that does not decode (damaged, or past what a
  // picture may cost) is said as a dropped one is: SetPicture tells it.
  if (!SetPicture(ClipboardPicture(QApplication::clipboard()->mimeData()))) return FALSE;
  m_faceChanged = true;
  TellCard();
  return TRUE;
}

void CFaceWnd::TellCard() {
  if (m_view) SendMessage(m_view, static_cast<UINT>(MsgId[0]), 0, 0);
  update();
}

int32_t CFaceWnd::OnDropOperation(CPIMDropData& data) {
  int code = -1;
  bool accepted = true;
  // A thumbnail dragged out of the document list with the right button
  // carries its file too, and the point pressed on it: the face is cut
  // around that point, so the point is asked first.
  if (data.m_dwFlags & PIMDROP_PICTUREPOINT) {
    code = DropPicturePoint(data);
  } else if (data.m_dwFlags & PIMDROP_FILES) {
    code = DropFiles(data.m_aDropFiles);
    // Only a throw-away copy of ours goes after the drop, never a user's
    // file nor what a shortcut points to.
    for (const std::string& file : data.m_aDropFiles) {
      if (!FaceDropRemovesFile(data.m_lKeepFiles, IsShortcut(file))) continue;
      std::error_code error;
      std::filesystem::remove(std::filesystem::path(file), error);
    }
  } else if (data.m_dwFlags & PIMDROP_PICTURE) {
    const std::shared_ptr<const std::string> bytes = ReadDropped(data.m_strPicturePath);
    if (bytes) {
      Decode([bytes] { return FaceFrom(*bytes); }, true);
    } else {
      code = 2;
    }
  } else {
    accepted = false;
  }
  data.m_bHandled = accepted;
  data.m_lAccept = accepted ? 1 : 0;
  if (code >= 0) PostMessage(this, static_cast<UINT>(MsgId[2]), static_cast<WPARAM>(code), 0);
  return accepted ? 1 : 0;
}

int CFaceWnd::DropFiles(const std::vector<std::string>& files) {
  if (files.size() != 1) return 0;
  std::string path = files.front();
  if (IsShortcut(path)) {
    std::string target;
    if (CDocTipTreat(nullptr, 0, this).GetLinkFileAhead(Utf8ToCp932(path), target) == 1) path = Cp932ToUtf8(target);
  }
  if (!IsDroppedPicture(path.c_str())) return 1;
  const std::shared_ptr<const std::string> bytes = ReadDropped(path);
  if (!bytes) return 2;
  Decode([bytes] { return FaceFrom(*bytes); }, true);
  return -1;
}

int CFaceWnd::DropPicturePoint(const CPIMDropData& data) {
  const std::string path = data.m_strPicturePath;
  if (!IsDroppedPicture(path.c_str())) return 1;
  const std::shared_ptr<const std::string> bytes = ReadDropped(path);
  if (!bytes) return 2;
  const QPoint point(data.m_lPictureX, data.m_lPictureY);
  Decode(
      [bytes, point] {
        // The face is cut from the picture at its own size, around the
        // user's point, and kept as the record will hold it.
        COpelix whole;
        if (!whole.Load(bytes->data(), bytes->size())) return QImage();
        QRect natural;
        whole.GetFirstSize(natural);
        QRect face = whole.GetFaceRect(point);
        FitFaceRect(face, natural);
        const std::vector<uint8_t> block = whole.Save(kFaceBytesLimit, face, COpelix::kSaveJpeg);
        COpelix cut;
        const QImage* image = block.empty() ? nullptr : cut.Load(block.data(), block.size());
        return image ? *image : QImage();
      },
      true);
  return -1;
}

void CFaceWnd::DropError(int code) {
  setFocus();
  const int message = FaceDropMessage(code);
  if (message != 0) {
    std::optional<CModalBracket> modal;
    if (m_host) modal.emplace(*m_host, this);
    VAVARaraze(this).InfoMessageBox(message);
  }
  if (code == 2) ShowDefaultPicture();
  update();
}

bool CFaceWnd::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (static_cast<int>(m->message()) == MsgId[2]) {
      DropError(static_cast<int>(m->wParam()));
      return true;
    }
  }
  return QWidget::event(e);
}

void CFaceWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (m_pictureShown) m_picture->Draw(painter, QSize(kFaceWidth, kFaceHeight), 1, 1);
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(0, 0, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void CFaceWnd::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void CFaceWnd::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void CFaceWnd::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(e);
}

void CFaceWnd::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    if (m_view) SendMessage(m_view, static_cast<UINT>(MsgId[1]), back ? 1 : 8, 0);
    return;
  }
  QWidget::keyPressEvent(e);
}
