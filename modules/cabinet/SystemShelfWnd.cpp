#include "SystemShelfWnd.h"

#include "CabinetModel.h"
#include "CabinetPaint.h"
#include "CodePage.h"
#include "NestedLoopScope.h"
#include "PIMDropData.h"
#include "PIMDropTarget.h"
#include "SarnetRules.h"
#include "SarnetView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kDocumentsBox = 5;

// Plans, schedule, memos, action list, address book, documents, received
// records, search results.
const QColor kBoxColours[8] = {QColor(0x4F, 0x7F, 0xC8), QColor(0x3C, 0xA0, 0x5A), QColor(0xE0, 0xB0, 0x30),
                               QColor(0xD0, 0x60, 0x40), QColor(0x90, 0x60, 0xC0), QColor(0x70, 0x70, 0x70),
                               QColor(0x30, 0x98, 0xA8), QColor(0xC0, 0x50, 0x90)};
const char* const kBoxNames[8] = {"ﾌﾟﾗﾝ", "ｽｹｼﾞｭｰﾙ", "ﾒﾓ", "ｱｸｼｮﾝﾘｽﾄ", "ｱﾄﾞﾚｽ帳", "書類", "受信結果", "検索結果"};

int SpineX(int index, int width) {
  if (index < 6) return 8 + 30 * index;
  return index == 6 ? width - 74 : width - 44;
}

}  // namespace

CSystemShelfWnd::CSystemShelfWnd(CSarnetView* view, QWidget* parent)
    : QWidget(parent), m_view(view), m_drop(std::make_unique<CPIMDropTarget>(this)) {
  setObjectName(QStringLiteral("systemShelf"));
  m_cy = QFontMetrics(font()).height();
  m_drop->SetDropFormat(PIMDROP_FILES | PIMDROP_TIPS);
  m_drop->Register(this);
}

CSystemShelfWnd::~CSystemShelfWnd() { m_drop->Revoke(); }

QPoint CSystemShelfWnd::BoxPoint(int index) const { return {SpineX(index, width()) + 15, m_cy + 50}; }

int CSystemShelfWnd::HitTest(QPoint at) const { return SystemShelfHit(at.x(), at.y(), width(), m_cy); }

void CSystemShelfWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  DrawSunken(p, rect());
  const QRect plate(4, 4, w - 81, m_cy + 4);
  p.fillRect(plate, Qt::white);
  DrawSunken(p, plate);
  p.setPen(Qt::black);
  p.drawText(plate, Qt::AlignCenter, QStringLiteral("ＫＲＶＳ"));
  const QRect board(4, m_cy + 10, w - 81, h - m_cy - 14);
  DrawBoard(p, board, -1);
  const int top = board.top() + 4;
  for (int i = 0; i < 8; ++i) {
    const int x = SpineX(i, w);
    const int shown = i < 5 ? 30 : 40;
    DrawSpine(p, x, top, shown, kBoxColours[i]);
    DrawLabel(p, QRect(x + 7, top + 16, 16, 70), false, Utf8ToCp932(kBoxNames[i]), m_cy);
  }
}

void CSystemShelfWnd::mouseDoubleClickEvent(QMouseEvent* e) {
  const int index = HitTest(e->position().toPoint());
  if (index >= 0) m_view->OpenBox(index, 0);
}

// Files alone are taken over the documents box; records of another
// database over boxes 0-5 (their kind is checked at the drop).
int32_t CSystemShelfWnd::OnDragOver(CPIMDropData* data, uint32_t, QPoint point, uint32_t) {
  if (!data) return DROPEFFECT_NONE;
  const int index = HitTest(point);
  if (data->m_dwFlags & PIMDROP_TIPS) {
    return index >= 0 && index <= kDocumentsBox && data->m_lDBID != m_view->Database() ? DROPEFFECT_COPY
                                                                                      : DROPEFFECT_NONE;
  }
  return data->IsFilesOnly() && index == kDocumentsBox ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

int32_t CSystemShelfWnd::OnDropOperation(CPIMDropData& data) {
  const int index = HitTest(mapFromGlobal(data.m_ptScreen));
  if (index < 0 || index > kDocumentsBox) return 0;
  CCabinetModel* model = m_view->Model();
  // Record drags of the suite carry their own temporary file beside the
  // records: such a drag counts as records, and its file is never a document.
  if (data.m_dwFlags & PIMDROP_TIPS) {
    const CSelectTips ids = data.Tips();
    const int32_t source = data.m_lDBID;
    if (source == m_view->Database() || ids.IsEmpty() ||
        !model->AllOfKind(index, source, ids.GetSize(), ids.GetData()))
      return 0;
    data.m_bHandled = true;
    data.m_dwEffect = DROPEFFECT_COPY;
    QTimer::singleShot(0, this, [this, source, ids] {
      // A long copy lets the events through under its box: a close that
      // comes meanwhile waits for it.
      CNestedLoopScope loop(this);
      QPointer<CSarnetView> view(m_view);
      CCabinetModel* model = m_view->Model();
      // Said unless the user stopped it (nothing landed, as asked) or the
      // window is going.
      if (!model->CopyRecordsIn(source, ids) && view && !model->Stopped() && !loop.CloseWaiting())
        view->ShowFailure("ﾃﾞｰﾀのｺﾋﾟｰに失敗しました。");
    });
    return 1;
  }
  if (!data.IsFilesOnly() || index != kDocumentsBox || data.m_aDropFiles.empty()) return 0;
  const std::vector<std::string> paths = data.m_aDropFiles;
  data.m_bHandled = true;
  data.m_dwEffect = DROPEFFECT_COPY;
  QTimer::singleShot(0, this, [this, paths] {
    std::string refused;
    if (!m_view->Model()->DropFiles(paths, &refused))
      m_view->ShowFailure(refused.empty() ? "ﾌｧｲﾙを取り込めませんでした。" : refused.c_str());
  });
  return 1;
}
