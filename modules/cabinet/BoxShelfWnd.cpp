/*
 * Shows one row of the cabinet and turns mouse input on it into calls to the model or the view.
 * State() and Geometry() are worked out afresh at each use, so painting, hit tests and drops share
 * one layout and only the row number is kept here. A press selects and arms a drag; the move or
 * release after it decides between a drag and a menu. A drop is only judged and packed into a
 * Pending, and the work runs from a zero timer in ActOnDrop or, for a right-button drop within
 * this database, in DropMenu.
 */
#include "BoxShelfWnd.h"

#include "CabinetModel.h"
#include "CabinetPaint.h"
#include "CodePage.h"
#include "NestedLoopScope.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMDropTarget.h"
#include "SarnetCommands.h"
#include "SarnetView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace {

const QColor kSpineColour(0x5A, 0x8C, 0xB4);
const QColor kPlateSelected(255, 255, 128);

// Values of Pending::kind. Zero is left to mean that the drop fitted nothing, which
// OnDropOperation tests before it acts.
constexpr int kPendingRecords = 1, kPendingShelf = 4, kPendingBox = 8;

// The command id travels in the action's data, so the code after exec() reads the choice back with
// toUInt().
QAction* AddItem(QMenu* menu, const char* text, UINT id) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setData(id);
  return action;
}

}  // namespace

CBoxShelfWnd::CBoxShelfWnd(CSarnetView* view, int shelf, QWidget* parent)
    : QWidget(parent), m_view(view), m_shelf(shelf), m_scroll(new QScrollBar(Qt::Horizontal, this)),
      m_drop(std::make_unique<CPIMDropTarget>(this)) {
  m_cy = QFontMetrics(font()).height();
  // The shelf and box menus come at the right button's release (where no
  // drag began), never from the context-menu event: on X11 that event comes
  // at the press, and a menu open there would take the move that starts a
  // right-button drag.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // Connected before SetScrollBar() runs below, so its setValue() can already reach OnScroll;
  // m_settingScroll keeps that from being stored as a user's scroll.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int position) { OnScroll(position); });
  m_drop->SetDropFormat(PIMDROP_TIPS | PIMDROP_SHELF | PIMDROP_BOX);
  m_drop->Register(this);
  SetScrollBar();
}

CBoxShelfWnd::~CBoxShelfWnd() { m_drop->Revoke(); }

// Compares the row number with the shelf count at each call, so a row changes state as shelves
// come and go without being told.
RowState CBoxShelfWnd::State() const { return RowStateOf(m_shelf, m_view->Model()->GetShelfCount()); }

CBoxRowGeometry CBoxShelfWnd::Geometry() const { return BoxRowGeometry(width(), height(), m_cy); }

// Spines stand 30 pixels apart, counted from the display position. With display position 2, box 4
// lies at board.left + 30 * 2 + 15, which is board.left + 75. A box scrolled off to the left gives
// a point left of the board.
QPoint CBoxShelfWnd::BoxPoint(int position) const {
  const CCabRect board = Geometry().board;
  const int dsp = State() == RowState::Shelf ? m_view->Model()->GetBoxDisplayPos(m_shelf) : 0;
  return {board.left + 30 * (position - dsp) + 15, board.top + 40};
}

QPoint CBoxShelfWnd::PlatePoint() const {
  const CCabRect plate = Geometry().plate;
  return {(plate.left + plate.right) / 2, (plate.top + plate.bottom) / 2};
}

void CBoxShelfWnd::SetShelf(int shelf) {
  m_shelf = shelf;
  SetScrollBar();
  update();
}

// repaint() paints before it returns, where the update() used elsewhere only queues a paint.
void CBoxShelfWnd::RedrawPlate() { repaint(); }

// The position is ignored: the whole row is painted again.
void CBoxShelfWnd::RedrawBox(int) { repaint(); }

void CBoxShelfWnd::ReloadBoxes() {
  CCabinetModel* model = m_view->Model();
  // A negative answer means that the present position can stay. The new one is stored with notify
  // 0, because the bar and the row are refreshed right here.
  const int dsp = ReloadBoxesDisplayPos(model->GetBoxCount(m_shelf), model->GetBoxDisplayPos(m_shelf));
  if (dsp >= 0 && State() == RowState::Shelf) model->SetBoxDisplayPos(m_shelf, dsp, 0);
  SetScrollBar();
  update();
}

void CBoxShelfWnd::BoxAdded() {
  CCabinetModel* model = m_view->Model();
  const int dsp =
      BoxAddedDisplayPos(model->GetBoxCount(m_shelf), VisibleSlots(width()), model->GetBoxDisplayPos(m_shelf));
  if (dsp >= 0) model->SetBoxDisplayPos(m_shelf, dsp, 1);
  SetScrollBar();
  update();
}

// Does nothing when the selection is on another shelf or NextBox answers below 0. With the shelf
// itself selected, box goes in as -1.
void CBoxShelfWnd::SelectNextBox() {
  CCabinetModel* model = m_view->Model();
  int shelf = -1, box = -1;
  model->GetSelection(&shelf, &box);
  if (shelf != m_shelf) return;
  const int next = NextBox(box, model->GetBoxCount(m_shelf));
  if (next < 0) return;
  // The display position is set before SelectBox sends its notice, so whoever handles that notice
  // finds the row already scrolled.
  const int dsp = ShowBoxDisplayPos(next, model->GetBoxDisplayPos(m_shelf), VisibleSlots(width()));
  if (dsp >= 0) model->SetBoxDisplayPos(m_shelf, dsp, 1);
  model->SelectBox(m_shelf, next);
}

void CBoxShelfWnd::SetScrollBar() {
  CCabinetModel* model = m_view->Model();
  const bool shelf = State() == RowState::Shelf;
  m_settingScroll = true;
  // The range ends at the last box's position: five boxes give 0 to 4, so the last one can be
  // scrolled to the left edge. An empty shelf would give -1 and is held at 0.
  m_scroll->setRange(0, shelf ? std::max(model->GetBoxCount(m_shelf) - 1, 0) : 0);
  m_scroll->setPageStep(3);
  // Set after the range, because QScrollBar clamps a value to the range in force.
  m_scroll->setValue(shelf ? model->GetBoxDisplayPos(m_shelf) : 0);
  m_scroll->setEnabled(shelf);
  m_settingScroll = false;
}

void CBoxShelfWnd::OnScroll(int position) {
  if (m_settingScroll || State() != RowState::Shelf) return;
  CCabinetModel* model = m_view->Model();
  // SetBoxDisplayPos writes to the database, so an unchanged position is not sent on.
  if (position != model->GetBoxDisplayPos(m_shelf)) model->SetBoxDisplayPos(m_shelf, position, 1);
}

void CBoxShelfWnd::resizeEvent(QResizeEvent*) {
  m_scroll->setGeometry(width() - 100, 2, 100, m_cy + 4);
}

// ---- painting: reads the model's cache only

void CBoxShelfWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  CCabinetModel* model = m_view->Model();
  const CBoxRowGeometry g = Geometry();
  const RowState state = State();
  int selShelf = -1, selBox = -1;
  model->GetSelection(&selShelf, &selBox);
  const QRect plate(g.plate.left, g.plate.top, g.plate.right - g.plate.left, g.plate.bottom - g.plate.top);
  // A selected box leaves selBox at 0 or above, so the plate is coloured only when the shelf
  // itself is selected.
  p.fillRect(plate, selShelf == m_shelf && selBox < 0 && state == RowState::Shelf ? kPlateSelected : QColor(Qt::white));
  DrawSunken(p, plate);
  if (state == RowState::Shelf) {
    std::string name;
    // The model reads a shelf it has not cached yet, so the first paint of a row can reach the
    // database.
    model->GetShelfName(m_shelf, name);
    const QFontMetrics fm(font());
    // The name is held as CP932 bytes, so each trial text is decoded before it is measured. Four
    // pixels are kept back so that the centred text stays clear of the plate's edges.
    const std::string shown =
        TruncateName(name, plate.width() - 4, [&](const std::string& s) { return fm.horizontalAdvance(FromCp932(s)); });
    p.setPen(Qt::black);
    p.drawText(plate, Qt::AlignCenter, FromCp932(shown));
  }
  const QRect board(g.board.left, g.board.top, g.board.right - g.board.left, g.board.bottom - g.board.top);
  DrawBoard(p, board, board.top() + 74);
  // An Empty row ends here with a bare board; a Free row goes on with a count of 0.
  if (state == RowState::Empty) return;
  const int count = state == RowState::Shelf ? model->GetBoxCount(m_shelf) : 0;
  const int dsp = state == RowState::Shelf ? model->GetBoxDisplayPos(m_shelf) : 0;
  const int visible = VisibleSlots(width());
  // The loop includes position == count, so a nameless spine follows the last box while there is
  // room. With 3 boxes, dsp 1 and 10 visible slots, k runs from 0 to 2 and draws positions 1, 2
  // and 3, the last one nameless. A Free row gets that one spine alone.
  for (int k = 0; dsp + k <= count && k < visible; ++k) {
    const int position = dsp + k;
    // Spines are set 30 apart; the last one drawn has no neighbour after it and is 40 wide.
    const bool last = position == count || k == visible - 1;
    const int x = board.left() + 4 + 30 * k, y = board.top() + 4;
    DrawSpine(p, x, y, last ? 40 : 30, kSpineColour);
    std::string name;
    if (position < count) model->GetBoxName(m_shelf, position, name);
    DrawLabel(p, QRect(x + 7, y + 16, 16, 70), selShelf == m_shelf && selBox == position && position < count, name,
              m_cy);
  }
}

// ---- mouse

void CBoxShelfWnd::mousePressEvent(QMouseEvent* e) {
  // Cleared before any return, so nothing from an earlier press can start a drag or open a menu.
  m_dragArmed = false;
  m_menuAtRelease = false;
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  m_menuAtRelease = e->button() == Qt::RightButton;
  CCabinetModel* model = m_view->Model();
  const QPoint at = e->position().toPoint();
  const CBoxRowGeometry g = Geometry();
  const RowState state = State();
  if (g.plate.Contains(at.x(), at.y())) {
    // After a right press m_menuAtRelease stays set here, but ContextMenu checks the state itself
    // and shows nothing on such a row.
    if (state != RowState::Shelf) return;
    model->SelectShelf(m_shelf);
    m_dragArmed = true;
    m_dragBox = -1;
  } else if (g.board.Contains(at.x(), at.y())) {
    // A real box is selected and armed. A negative position on a shelf row arms the shelf without
    // selecting it. A position of 0 or above that is no real box arms nothing.
    const CBoxHit hit = BoxHit(at.x(), at.y(), g.board, state, model->GetBoxDisplayPos(m_shelf),
                               model->GetBoxCount(m_shelf));
    if (hit.real) {
      model->SelectBox(m_shelf, hit.position);
      m_dragArmed = true;
      m_dragBox = hit.position;
    } else if (hit.position < 0 && state == RowState::Shelf) {
      m_dragArmed = true;
      m_dragBox = -1;
    }
  }
  m_pressAt = at;
}

void CBoxShelfWnd::mouseMoveEvent(QMouseEvent* e) {
  // In a move event button() names no button, so the ones still held are read from buttons().
  if (!m_dragArmed || !(e->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
  if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
  // Both flags go down before DoDragDrop starts, so a move or release that reaches this row during
  // the drag neither starts a second one nor opens the menu.
  m_dragArmed = false;
  m_menuAtRelease = false;
  StartDrag(m_dragBox < 0, m_dragBox);
}

void CBoxShelfWnd::mouseReleaseEvent(QMouseEvent* e) {
  m_dragArmed = false;
  if (e->button() != Qt::RightButton || !m_menuAtRelease) return;
  m_menuAtRelease = false;
  ContextMenu(e->position().toPoint(), e->globalPosition().toPoint());
}

// Shelves and boxes are offered for copying only: the target decides what
// happens, and no target can make this side delete what was dragged.
void CBoxShelfWnd::StartDrag(bool shelf, int box) {
  // The data names the database and the folder id rather than a row and position, so the target
  // can find the shelf or box wherever it is listed by then. An unreadable shelf gives id 0, which
  // FindShelf answers with -1.
  CCabinetModel* model = m_view->Model();
  CPIMDropData data;
  data.m_dwFlags = shelf ? PIMDROP_SHELF : PIMDROP_BOX;
  data.m_lDBID = model->GetDatabaseId();
  data.m_lFukuroID = shelf ? model->GetShelfId(m_shelf) : model->GetBoxId(m_shelf, box);
  auto* object = new CPIMDataObject;
  object->SetData(data);
  CPIMDropSource source;
  DoDragDrop(object, &source, DROPEFFECT_COPY, nullptr, this);
}

void CBoxShelfWnd::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  CCabinetModel* model = m_view->Model();
  // Qt sends this event in place of the second press, so the first press has already made the
  // selection.
  const QPoint at = e->position().toPoint();
  const CBoxRowGeometry g = Geometry();
  const RowState state = State();
  const int shelf = m_shelf;
  QPointer<CSarnetView> view(m_view);
  if (g.plate.Contains(at.x(), at.y())) {
    // NewShelf gets false from the plate and true from the board, which tells the view where the
    // double-click fell.
    if (state == RowState::Free) view->NewShelf(false);
    else if (state == RowState::Shelf) view->RenameShelf(shelf);
    return;
  }
  if (!g.board.Contains(at.x(), at.y())) return;
  if (state == RowState::Free) {
    view->NewShelf(true);
    return;
  }
  if (state != RowState::Shelf) return;
  const CBoxHit hit = BoxHit(at.x(), at.y(), g.board, state, model->GetBoxDisplayPos(shelf), model->GetBoxCount(shelf));
  // A real box opens, a position without a box makes a new one there, and a negative position does
  // nothing.
  if (hit.real) view->OpenBox(8, model->GetBoxId(shelf, hit.position));
  else if (hit.position >= 0) view->NewBox(shelf);
}

void CBoxShelfWnd::ContextMenu(QPoint at, QPoint global) {
  CCabinetModel* model = m_view->Model();
  const CBoxRowGeometry g = Geometry();
  if (State() != RowState::Shelf) return;
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(this);
  QMenu menu;
  if (g.plate.Contains(at.x(), at.y())) {
    // OnCommand is handed only a command id, so the selection made before the menu opens is what
    // says which shelf or box is meant.
    model->SelectBox(m_shelf, -1);
  } else if (g.board.Contains(at.x(), at.y())) {
    const CBoxHit hit =
        BoxHit(at.x(), at.y(), g.board, State(), model->GetBoxDisplayPos(m_shelf), model->GetBoxCount(m_shelf));
    if (hit.real) {
      model->SelectBox(m_shelf, hit.position);
      AddItem(&menu, "開く(&O)", SarnetCmd_OpenSelected);
      AddItem(&menu, "削除(&D)", SarnetCmd_DeleteBox);
      AddItem(&menu, "名前変更(&R)...", SarnetCmd_RenameBox);
    } else if (hit.position >= 0) {
      return;
    } else {
      model->SelectBox(m_shelf, -1);
    }
  } else {
    return;
  }
  // Still empty means that the plate or the bare board was clicked, so the shelf's own commands
  // are offered.
  if (menu.isEmpty()) {
    AddItem(&menu, "削除(&D)", SarnetCmd_DeleteShelf);
    AddItem(&menu, "名前変更(&R)...", SarnetCmd_RenameShelf);
  }
  menu.setObjectName(QStringLiteral("shelfContextMenu"));
  // exec() runs an event loop in which the view may be destroyed; the QPointer is then null and
  // the choice is dropped.
  QPointer<CSarnetView> view(m_view);
  if (QAction* chosen = menu.exec(global); chosen && view && !loop.CloseWaiting()) view->OnCommand(chosen->data().toUInt());
}

// ---- dropping

int32_t CBoxShelfWnd::OnDragOver(CPIMDropData* data, uint32_t, QPoint point, uint32_t) {
  if (!data) return DROPEFFECT_NONE;
  CCabinetModel* model = m_view->Model();
  const CDropHit hit = DropHit(point.x(), point.y(), Geometry(), State(), model->GetBoxDisplayPos(m_shelf),
                               model->GetBoxCount(m_shelf));
  const bool records = (data->m_dwFlags & PIMDROP_TIPS) && hit.records;
  // Selecting the box under the pointer shows where the records would land. The equality test
  // leaves the selection alone when the data carries any other flag as well.
  if (records && data->m_dwFlags == PIMDROP_TIPS) model->SelectBox(m_shelf, hit.position);
  const bool shelf = (data->m_dwFlags & PIMDROP_SHELF) && hit.shelves;
  const bool box = (data->m_dwFlags & PIMDROP_BOX) && hit.boxes;
  // What is accepted is shown as a copy, even where the drop will end as a move within this
  // database.
  return records || shelf || box ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

int32_t CBoxShelfWnd::OnDropOperation(CPIMDropData& data) {
  CCabinetModel* model = m_view->Model();
  const QPoint at = mapFromGlobal(data.m_ptScreen);
  const RowState state = State();
  const CDropHit hit =
      DropHit(at.x(), at.y(), Geometry(), state, model->GetBoxDisplayPos(m_shelf), model->GetBoxCount(m_shelf));
  const bool thisDb = data.m_lDBID == model->GetDatabaseId();
  Pending pending;
  pending.db = data.m_lDBID;
  pending.position = hit.position;
  // The first kind that has both its flag and a fitting place wins, in the order records, shelf,
  // box.
  if ((data.m_dwFlags & PIMDROP_TIPS) && hit.records && state == RowState::Shelf) {
    pending.kind = kPendingRecords;
    pending.ids = data.Tips();
  } else if ((data.m_dwFlags & PIMDROP_SHELF) && hit.shelves) {
    if (thisDb && model->FindShelf(data.m_lDBID, data.m_lFukuroID) == m_shelf) return 0;  // on itself
    pending.kind = kPendingShelf;
    pending.id = data.m_lFukuroID;
  } else if ((data.m_dwFlags & PIMDROP_BOX) && hit.boxes && state == RowState::Shelf) {
    int s = -1, b = -1;
    // Within this database the box must still be listed, and a drop on its own place is refused. A
    // box of another database skips both tests, because FindBox searches only the shelves shown
    // here.
    if (thisDb && (!model->FindBox(data.m_lFukuroID, &s, &b) || (s == m_shelf && b == hit.position))) return 0;
    pending.kind = kPendingBox;
    pending.id = data.m_lFukuroID;
  }
  if (pending.kind == 0) return 0;
  // Records have no drop menu and are refused with this button. A shelf or box of another database
  // falls through to the plain copy below.
  if (data.m_nButton == 2) {
    if (pending.kind == kPendingRecords) return 0;
    if (thisDb) {
      // The menu comes once the drag has returned; the source hears "copied"
      // whatever is chosen, so it never deletes what it dragged.
      data.m_bHandled = true;
      data.m_dwEffect = DROPEFFECT_COPY;
      const QPoint screen = data.m_ptScreen;
      QTimer::singleShot(0, this, [this, pending, screen] { DropMenu(pending, screen); });
      return 1;
    }
  }
  // Room matters only when a shelf is added; a move within this database keeps the count.
  // CheckShelfRoom shows its own message, so the refusal is silent here.
  if (pending.kind == kPendingShelf && !thisDb && !model->CheckShelfRoom()) {
    data.m_dwEffect = DROPEFFECT_NONE;
    return 0;
  }
  data.m_bHandled = true;
  // For records the effect already in the data is left as it is.
  if (pending.kind != kPendingRecords) data.m_dwEffect = DROPEFFECT_COPY;
  // The Pending is captured by value because this call's copy is gone by then. With this as the
  // timer's context, Qt drops the call if the row is destroyed first.
  QTimer::singleShot(0, this, [this, pending] { ActOnDrop(pending); });
  return 1;
}

void CBoxShelfWnd::ActOnDrop(const Pending& pending) {
  CCabinetModel* model = m_view->Model();
  QPointer<CSarnetView> view(m_view);
  // A long copy or filing lets the events through under its box: a close
  // that comes meanwhile waits for it, and then for this to end.
  CNestedLoopScope loop(this);
  const int shelf = m_shelf;
  const bool thisDb = pending.db == model->GetDatabaseId();
  // Said unless the user stopped the work (nothing landed, as asked) or the
  // window is going.
  const auto failed = [&](const char* text) {
    // Told() covers refusals the model has already explained itself, such as a record that is in
    // the box already.
    if (view && !model->Stopped() && !model->Told() && !loop.CloseWaiting()) view->ShowFailure(text);
  };
  if (pending.kind == kPendingRecords) {
    if (!model->DropRecords(shelf, pending.position, pending.db, pending.ids)) failed("ﾌｧｲﾙﾎﾞｯｸｽへの登録に失敗しました。");
    return;
  }
  if (pending.kind == kPendingShelf) {
    // The state is asked again, as the list may have changed since the drop. A row without a shelf
    // passes -1, which puts the shelf at the end.
    const int target = State() == RowState::Shelf ? shelf : -1;
    if (thisDb) {
      if (!model->MoveShelf(target, pending.db, pending.id)) failed("棚の移動に失敗しました。");
    } else if (!model->CopyShelf(target, pending.db, pending.id)) {
      failed("棚のｺﾋﾟｰに失敗しました。");
    }
    return;
  }
  // A plain drop moves a box within its own database and copies it from another one; MoveBox
  // refuses a foreign database.
  if (thisDb) {
    if (!model->MoveBox(shelf, pending.position, pending.db, pending.id)) failed("ﾌｧｲﾙﾎﾞｯｸｽの移動に失敗しました。");
  } else if (!model->CopyBox(shelf, pending.position, pending.db, pending.id)) {
    failed("ﾌｧｲﾙﾎﾞｯｸｽのｺﾋﾟｰに失敗しました。");
  }
}

QMenu* CBoxShelfWnd::MakeDropMenu(bool box, bool onTarget) {
  auto* menu = new QMenu;
  menu->setObjectName(QStringLiteral("dropMenu"));
  if (box) {
    AddItem(menu, "移動(&M)", SarnetCmd_DropMoveBox);
    AddItem(menu, "ｺﾋﾟｰ(&C)", SarnetCmd_DropCopyBox);
    // Off a box there is no box to merge into.
    AddItem(menu, "ﾌｧｲﾙﾎﾞｯｸｽの統合（移動元は残す）", SarnetCmd_DropMergeBoxKeep)->setEnabled(onTarget);
    AddItem(menu, "ﾌｧｲﾙﾎﾞｯｸｽの統合（移動元は削除）", SarnetCmd_DropMergeBoxDelete)->setEnabled(onTarget);
  } else {
    AddItem(menu, "移動(&M)", SarnetCmd_DropMoveShelf);
    AddItem(menu, "ｺﾋﾟｰ(&C)", SarnetCmd_DropCopyShelf);
    // A row without a shelf has nothing to merge into.
    AddItem(menu, "棚の統合（移動元は残す）", SarnetCmd_DropMergeShelfKeep)->setEnabled(onTarget);
    AddItem(menu, "棚の統合（移動元は削除）", SarnetCmd_DropMergeShelfDelete)->setEnabled(onTarget);
  }
  menu->addSeparator();
  AddItem(menu, "ｷｬﾝｾﾙ", SarnetCmd_DropCancel);
  return menu;
}

void CBoxShelfWnd::DropMenu(const Pending& pending, QPoint at) {
  CCabinetModel* model = m_view->Model();
  QPointer<CSarnetView> view(m_view);
  const bool box = pending.kind == kPendingBox;
  // Read once before the menu opens, so the merge entries offered and the destination used
  // afterwards rest on the same answer.
  const bool onShelf = State() == RowState::Shelf;
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(this);
  std::unique_ptr<QMenu> menu(MakeDropMenu(box, box ? pending.position >= 0 : onShelf));
  // The chosen action belongs to the menu, which therefore has to live until the switch has read
  // its data.
  QAction* chosen = menu->exec(at);
  if (!chosen || !view || loop.CloseWaiting()) return;
  const int shelf = m_shelf;
  const int p = pending.position;
  bool done = true;
  const char* failure = nullptr;
  switch (chosen->data().toUInt()) {
    case SarnetCmd_DropMoveShelf:
      done = model->MoveShelf(onShelf ? shelf : -1, pending.db, pending.id);
      failure = "棚の移動に失敗しました。";
      break;
    case SarnetCmd_DropCopyShelf:
      done = model->CopyShelf(onShelf ? shelf : -1, pending.db, pending.id);
      failure = "棚のｺﾋﾟｰに失敗しました。";
      break;
    case SarnetCmd_DropMergeShelfKeep:
    case SarnetCmd_DropMergeShelfDelete:
      // Both merge commands share this call; the comparison gives 1 to keep the source and 0 to
      // delete it.
      done = model->MergeShelf(shelf, pending.db, pending.id, chosen->data().toUInt() == SarnetCmd_DropMergeShelfKeep);
      failure = "棚の統合に失敗しました。";
      break;
    case SarnetCmd_DropMoveBox:
      done = model->MoveBox(shelf, p, pending.db, pending.id);
      failure = "ﾌｧｲﾙﾎﾞｯｸｽの移動に失敗しました。";
      break;
    case SarnetCmd_DropCopyBox:
      done = model->CopyBox(shelf, p, pending.db, pending.id);
      failure = "ﾌｧｲﾙﾎﾞｯｸｽのｺﾋﾟｰに失敗しました。";
      break;
    case SarnetCmd_DropMergeBoxKeep:
    case SarnetCmd_DropMergeBoxDelete:
      done = model->MergeBox(shelf, p, pending.db, pending.id, chosen->data().toUInt() == SarnetCmd_DropMergeBoxKeep);
      failure = "ﾌｧｲﾙﾎﾞｯｸｽの統合に失敗しました。";
      break;
    // Cancel ends here: done is still true, so no failure is shown.
    default: break;
  }
  // Not said when the user stopped the work (nothing landed, as asked) or the window is going.
  // Not said either when the refusal was said in words of its own (Told).
  if (!done && failure && view && !model->Stopped() && !model->Told() && !loop.CloseWaiting())
    view->ShowFailure(failure);
}
