#pragma once
// The link list of a record window: the list control that shows the
// records a schedule entry, action item, memo, address card or a day's
// remarks point to, and what a person does with it.
//
// The controller owns the list's behaviour; the window gives only what
// differs (CLinkListOwner): the link ids of its record, how the ids are
// read for showing, how a record opens (through the window's host control),
// whether a delete asks first, whether a change is stored at once or with
// the record, how the records leave by drag, and its boxes (raised and in
// its modal bracket).
//
// The list reports to its parent window (MsgId, wParam the list); the
// window hands those messages to Dispatch, which takes only the ones of its
// own list:
//   42 delete (Delete key)   43 drag out        44 selection changed
//   45 open (Return, double click)   46 drop (lParam CPIMDropData*)
//   47 context menu (lParam the screen point)
//
// A drop is decided while the drag runs (the list copies what it can take
// and refuses a drop that would pass the limit); the records are taken once
// the drag has returned, from a queued call that dies with the controller.
// A refused drop shows the owner's refusal box and changes nothing.
//
// A linked record that cannot be read is told (the owner's readFailed or
// readKind; once an opening, with the first failure) and not opened; one
// another program removed also has its removal announced (RecordsToOpen.h),
// so that its link leaves this list and every other as on a delete made
// here.
#include "DropTake.h"
#include "SelectTips.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPIMDropCopy;
class CPIMDropData;
class CPIMList;
class CULDAObj;
class CWinMessageEvent;
class QPoint;

struct CLinkListOwner {
  CULDAObj* obj = nullptr;
  // The record's link ids, as the window keeps them (not owned).
  CSelectTips* links = nullptr;
  // How many links a record may have, and the box that refuses more.
  int limit = 64;
  int refusedBox = 789;

  // The host's secret mode for the list's database.
  std::function<int()> secretMode;
  // Optional: the ids to show, read the window's way (it may drop links
  // that are gone from *links). Without it the list shows *links.
  std::function<void(int secretMode, std::vector<int32_t>& shown)> readLinks;

  // Opening. readKind (optional, default: the record's kind flag) gives a
  // record's kind or a failing status; readFailed (optional) tells it.
  std::function<int32_t(int32_t id, uint16_t* kind)> readKind;
  std::function<void(int32_t status)> readFailed;
  std::function<void()> beforeOpen;
  // Opens the selected records (kind 0 for a record that could not be
  // read), all in one request, so that an opening of many windows is asked
  // about and runs in turn as a list window's does (the frame's
  // OpenLinkedRecords).
  std::function<void(const std::vector<uint16_t>& kinds, const CSelectTips& ids)> openRecords;

  // Optional: the question before a delete; false keeps the links.
  std::function<bool()> confirmDelete;
  // Optional: stores attached or detached ids at once (false: it failed and
  // was told). Without it the ids change in *links, stored with the record.
  std::function<bool(bool attach, const CSelectTips& ids)> writeLinks;
  // Around a change of *links: notices off, then on again and the record
  // marked changed.
  std::function<void()> linksChanging;
  std::function<void()> linksChanged;

  // Optional: drags the ids out; how the drag ended (a move takes them
  // from the record once the target has taken them, DropTake.h).
  std::function<CDropMove(const CSelectTips& ids)> dragOut;
  // A numbered box, the window raised and in its modal bracket.
  std::function<void(int number)> showBox;
  // Optional: a paste that stored only part of a drop.
  std::function<void(int32_t status)> pasteFailed;
  // Whether the window has closed (nothing is done for it then).
  std::function<bool()> closed;
  // Optional: the selection changed (the window's command states follow).
  std::function<void()> selectionChanged;

  // The context menu: none, or "開く", deleteText and the three styles,
  // flat after a separator or in the submenu styleSubmenu (list first).
  bool menu = true;
  const char* deleteText = "削除";
  const char* styleSubmenu = nullptr;
};

class CLinkListControl : public QObject {
  Q_OBJECT
 public:
  // list is the window's (bound to its database); the controller is a
  // child of parent.
  CLinkListControl(CPIMList* list, CLinkListOwner owner, QObject* parent);
  ~CLinkListControl() override;

  CPIMList* List() const { return m_list; }

  // A message of the list: true when it was this list's and handled.
  bool Dispatch(CWinMessageEvent* message);

  // Shows the links again (secret mode as the host has it now).
  void Rebuild();
  void OpenSelected();
  // Opens ids as the owner opens records (its kinds read first).
  void Open(const CSelectTips& ids);
  void DeleteSelected();
  void DragOut();
  void Drop(CPIMDropData* data);
  void ShowMenu(const QPoint& at);
  void SetStyle(int style);

  // The links no longer stored, each read once through the kit's existence
  // read (the current-record buffer, which the window may be editing, left
  // alone): a notice that names a folder as a whole may have taken some
  // without naming them. A link whose read fails is not counted gone.
  CSelectTips GoneLinks() const;

  bool HasSelection() const;
  // Whether the list shows style: 0 small, 100 medium, any other the list.
  bool ShowsStyle(int style) const;

 private:
  void Remove(const CSelectTips& ids);
  void FinishDrop(int result);
  bool Closed() const { return m_owner.closed && m_owner.closed(); }

  CPIMList* m_list;
  CLinkListOwner m_owner;
  std::unique_ptr<CPIMDropCopy> m_dropCopy;
  // The take of the drop pending, as promised to a move's source.
  CDropTakePromise m_take;
};
