#include "HarnelListView.h"

#include "WindowConvert.h"

#include "BoxListCtrl.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DocFileName.h"
#include "DocTipTreat.h"
#include "DragTempFiles.h"
#include "DropTake.h"
#include "Fukuro.h"
#include "HarnelApp.h"
#include "HarnelCommands.h"
#include "HarnelRowSource.h"
#include "HarnelRules.h"
#include "HostIds.h"
#include "KRVSDataOrder.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "ListWork.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMDropData.h"
#include "PIMListWaitBox.h"
#include "PIMPrintScreen.h"
#include "QuenbyApp.h"
#include "RecordDragOut.h"
#include "RecordMenu.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowsInTurn.h"
#include "WaitCursor.h"
#include "WindowClosing.h"
#include "WindowKind.h"
#include "WindowMessages.h"
#include "WindowStyles.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

#include <cstdio>

#include <unistd.h>

namespace {

constexpr int32_t kNotifyMask = 0xA1C0;
constexpr UINT kHostControlId = 292;
constexpr UINT kListId = 1003;
constexpr int kListTop = 30;

// Contexts of the check-mark writes: lock, read, write.
constexpr int kSetContexts[3] = {1307, 1305, 1315};
constexpr int kClearContexts[3] = {1308, 1305, 1300};

int ModeOfCommand(UINT id) {
  switch (id) {
    case HarnelCmd_ModeLarge: return kHarnelModeLarge;
    case HarnelCmd_ModeMedium: return kHarnelModeMedium;
    case HarnelCmd_ModeSmall: return kHarnelModeSmall;
    default: return kHarnelModeList;
  }
}

// The file-box list's commands are the module's rules' (HarnelRules), the
// box being the window's own rather than a fixed folder.
CRecordListTraits HarnelListTraits() {
  CRecordListTraits t;
  t.title = kHarnelListName;
  t.dashedTitle = false;
  t.windowKind = WindowKind_FileBoxList;
  t.refreshCommand = HarnelCmd_Refresh;
  t.common.close = {HarnelCmd_Close};
  t.common.selectAll = HarnelCmd_SelectAll;
  return t;
}

}  // namespace

CHarnellistView::CHarnellistView(CCommandFrame* frame) : CRecordListView(frame, HarnelListTraits()) {}

// The registration scope hands the notices back as the view goes.
CHarnellistView::~CHarnellistView() = default;

bool CHarnellistView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, Utf8ToCp932("ファイルボックスリストが起動できません。"))) return false;
  m_box = m_ostra->GetRecordId();
  m_data = std::make_unique<CHarnelListData>(*m_obj, m_db, m_box);
  m_data->SetErrorSink([this](int message, int context, int32_t status) { ShowError(message, context, status); });

  // The box is fixed for the window's life: one that cannot be opened
  // gives no window.
  std::string name;
  if (m_box == 0 || !m_data->Name(name)) {
    if (m_box != 0 && m_data->Gone())
      PlainBox(QStringLiteral("このファイルボックスは削除されています。\n"
                              "ほかのウィンドウかプログラムで削除されたため、開けません。"));
    else
      ShowError(785, 1300, m_box == 0 ? KITERR_BADARG : KITERR_NOTOPENED);
    return false;
  }
  m_nameLabel = new QLabel(QStringLiteral("ﾌｧｲﾙ名："), this);
  m_name = new QLineEdit(FromCp932(name), this);
  m_name->setObjectName(QStringLiteral("boxName"));
  m_name->setReadOnly(true);
  m_comboLabel = new QLabel(QStringLiteral("属性："), this);
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("kindFilter"));
  for (int i = 0; i < kKindFilterCount; ++i) m_combo->addItem(QString::fromUtf8(KindFilterText(i)));
  m_combo->setCurrentIndex(0);
  connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
    Fill();
    m_frame->UpdateCommands();
  });

  int32_t n = m_data->Count();
  m_boxList = new CBoxListCtrl(this);
  m_list = m_boxList;
  m_boxList->SetImageListSize(std::max(n, 1), 10);
  m_boxList->Create(m_obj.get(), m_db, QRect(2, kListTop, 383, 258), this, kListId, WS_VISIBLE | LVS_REPORT);
  m_list->setObjectName(QStringLiteral("boxList"));
  m_list->InsertColumn(0, "", 18, 2);
  m_list->InsertColumn(1, "", 18, 2);
  m_list->InsertColumn(2, Utf8ToCp932("内  容"), 200, 2);
  m_list->InsertColumn(3, Utf8ToCp932("記入日"), 75, 2);
  connect(m_list, &CPIMListCtrl::rowsArrived, this, [this] { LayoutList(); });
  connect(m_list, &CPIMListCtrl::readingFinished, this, [this](bool ok) {
    if (!ok && m_source && m_source->Failed() && m_data->Gone()) {
      CloseAsGone();
      return;
    }
    Register();
    LayoutList();
    m_frame->UpdateCommands();
  });
  resize(387, 290);
  SetTitle();
  Fill();
  m_list->setFocus();
  return true;
}

// ---- reading

int CHarnellistView::DisplayMode() const { return m_list ? m_boxList->DisplayMode() : kHarnelModeList; }
int CHarnellistView::FilterIndex() const { return m_combo ? std::max(0, m_combo->currentIndex()) : 0; }
int CHarnellistView::PlanFolderReads() const { return m_source ? m_source->Secrets().folderOpens : 0; }

std::vector<int32_t> CHarnellistView::RowIds() {
  m_list->FinishReading();
  std::vector<int32_t> ids;
  for (int i = 0; i < m_list->GetItemCount(); ++i) ids.push_back(m_list->GetTipID(i));
  return ids;
}

void CHarnellistView::Fill(bool again) {
  if (m_closed || !m_list) return;
  if (m_combo->currentIndex() < 0) m_combo->setCurrentIndex(0);
  const int value = KindFilterValue(FilterIndex());
  // Thumbnails exist only under the documents filter.
  if (value != 0xF00 && m_boxList->DisplayMode() != kHarnelModeList) SetMode(kHarnelModeList);
  CWaitCursorScope wait;
  m_list->SetRedraw(false);
  // The selection stays on the records still listed, those still to come
  // too (without waiting for them now).
  const CPIMListCtrl::CKeptSelection selected = m_list->KeepSelection();
  m_data->KeepReceiveOrder();
  Unregister();
  m_source = std::make_shared<CHarnelRowSource>(*m_data, value, m_secretMode);
  // The same rows again after a change: the list keeps its place itself.
  const bool ok = again ? m_list->ReadRowsAgain(m_source) : m_list->SetRowSource(m_source);
  if (!again && (selected.all || !selected.ids.IsEmpty())) m_list->RestoreSelection(selected);
  m_list->SetRedraw(true);
  if (!ok && m_source->Failed() && m_data->Gone()) {
    CloseAsGone();
    return;
  }
  // The box at once, the records as they are in (again when the rest has come).
  Register();
  LayoutList();
}

void CHarnellistView::Register() {
  Unregister();
  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_db, m_box, 0);
  for (int i = 0; i < m_list->GetItemCount(); ++i) m_registration.Add(m_db, 0, m_list->GetTipID(i));
  m_registration.Register();
}

void CHarnellistView::Unregister() { m_registration.Release(); }

void CHarnellistView::RemoveRows(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  m_list->SetRedraw(false);
  m_list->DeleteItems(ids);
  m_list->SetRedraw(true);
  // The registration follows the rows.
  if (!m_list->IsReading()) Register();
  LayoutList();
}

// ---- showing

void CHarnellistView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutList();
}

void CHarnellistView::LayoutList() {
  if (!m_list) return;
  const int w = width(), h = height();
  m_nameLabel->setGeometry(4, 6, 56, 20);
  m_name->setGeometry(60, 4, std::max(60, w - 240), 22);
  m_comboLabel->setGeometry(w - 170, 6, 40, 20);
  m_combo->setGeometry(w - 128, 4, 124, 22);
  const QRect rect(2, kListTop, std::max(0, w - 4), std::max(0, h - kListTop - 2));
  m_list->setGeometry(rect);
  const int rows = m_list->GetItemCount();
  const int rowHeight = rows > 0 ? m_list->GetItemRect(0).height() : 0;
  const bool fits = rows == 0 || RowsFit(rect.height(), rowHeight, m_list->GetHeaderHeight(), rows);
  const int content = ContentColumnWidth(rect.width(), style()->pixelMetric(QStyle::PM_ScrollBarExtent), fits);
  m_list->SetSelWidth({18, 18, static_cast<uint16_t>(content), 75});
}

void CHarnellistView::PlainBox(const QString& text) {
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  VAVARaraze(this).TmpWarnMessageBox(ToCp932(text));
}

void CHarnellistView::CloseAsGone() {
  if (m_closed || m_goneTold) return;
  m_goneTold = true;
  PlainBox(QStringLiteral("ファイルボックス「%1」は削除されています。\n"
                          "ほかのウィンドウかプログラムで削除されたため、このウィンドウを閉じます。")
               .arg(m_name ? m_name->text() : QString()));
  CloseListWindow();
}

void CHarnellistView::SetMode(int mode) {
  m_boxList->SetDisplayMode(mode);
  LayoutList();
}

// ---- messages and host events

bool CHarnellistView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return CRecordListView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == MsgId[0]) {
    m->setResult(OnDeferredDrop(static_cast<int>(m->wParam()), static_cast<int32_t>(m->lParam())));
    return true;
  }
  if (!FromOwnList(*m)) return CRecordListView::event(e);
  if (message == MsgId[44]) {
    m_frame->UpdateCommands();
    return true;
  }
  if (message == MsgId[46]) {
    auto* data = reinterpret_cast<CPIMDropData*>(m->lParam());
    m->setResult(data ? OnDropNotice(*data) : 0);
    return true;
  }
  return CRecordListView::event(e);
}

void CHarnellistView::OnAdviseData(int32_t kind, const CTipIDList& list) {
  if (m_closed) return;
  bool whole = kind != ADVISE_REMOVED;
  for (const CChkItem* item : list) whole = whole || item->m_tipId == 0;
  if (kind == ADVISE_REMOVED && m_data->Gone()) {
    // The box itself is gone.
    CloseListWindow();
    return;
  }
  if (whole) {
    Fill(true);
  } else {
    // Only the rows of records this box no longer references go; a
    // reference leaving another box leaves this one as it was.
    CSelectTips gone;
    for (const CChkItem* item : list)
      if (item->m_dbId == m_db && m_obj->GetTip(m_db, m_box, item->m_tipId) != KIT_OK)
        gone.Add(static_cast<uint32_t>(item->m_tipId));
    RemoveRows(gone);
  }
  m_frame->UpdateCommands();
}

void CHarnellistView::ReloadShown() {
  Fill(true);
  m_frame->UpdateCommands();
}

void CHarnellistView::OnBoxChange(int32_t code, int32_t boxId) {
  if (boxId != m_box || m_closed) return;
  if (code == 101) {
    CloseListWindow();
  } else if (code == 102) {
    if (m_box == FUKURO_SEARCHRESULT) {
      Fill();
    } else {
      std::string name;
      if (m_data->Name(name)) m_name->setText(FromCp932(name));
    }
  } else if (code == 104) {
    Fill();
  }
  if (!m_closed) m_frame->UpdateCommands();
}

void CHarnellistView::CloseListWindow() {
  CloseModuleWindow(m_closed, {.frame = m_frame, .host = m_ostra, .registration = &m_registration});
}

// ---- commands

bool CHarnellistView::SelectionHasPlanMember() {
  // The whole selection, its rows still to come waited for.
  m_list->GetSelectedRows();
  for (const uint16_t kind : m_boxList->RowKinds(true))
    if (IsPlanMemberKind(kind)) return true;
  return false;
}

bool CHarnellistView::SendState(bool all) {
  if (all ? m_list->GetItemCount() == 0 : !m_list->HasSelection()) return false;
  const CQuenbyApp* app = GetPartsApp();
  CHarnelSendLine line;
  line.lineInfo = app->GetLineInfo();
  line.target = app->GetTarget();
  line.lineType = app->GetLineType();
  if (line.lineInfo == 0) return false;
  // A state, not an action: the rows in now answer it, from the kinds the list keeps counted.
  return SendEnabled(all, line, m_boxList->RowKinds(!all));
}

bool CHarnellistView::CommandState(UINT id, bool* enabled, bool* checked) {
  if (!m_list) return false;
  if (id == HarnelCmd_SendSelection || id == HarnelCmd_SendAll) {
    *checked = false;
    *enabled = SendState(id == HarnelCmd_SendAll);
    return true;
  }
  if (id == HarnelCmd_Help || id == HarnelCmd_HelpKey) {
    // Help has no viewer on this platform.
    *checked = false;
    *enabled = false;
    return false;
  }
  CHarnelCommandFacts facts;
  facts.selected = m_list->HasSelection();
  facts.rows = m_list->GetItemCount() > 0;
  facts.boxFilled = facts.rows || m_data->Count() > 0;
  facts.filterIndex = FilterIndex();
  facts.mode = m_boxList->DisplayMode();
  return HarnelCommandEnabled(id, facts, enabled, checked);
}

void CHarnellistView::OnCommand(UINT id) {
  if (m_closed) return;
  // Close and select all are every list's.
  if (!RunListCommand(id)) switch (id) {
    case HarnelCmd_Open: OpenSelection(); break;
    case HarnelCmd_Import: Import(); break;
    case HarnelCmd_ExportSelection: Export(false); break;
    case HarnelCmd_ExportAll: Export(true); break;
    case HarnelCmd_DeleteSelection: DeleteSelection(); break;
    case HarnelCmd_DeleteAll: DeleteAll(); break;
    case HarnelCmd_Board: PutOnBoard(); break;
    case HarnelCmd_CheckOn: CheckSelection(1); break;
    case HarnelCmd_CheckOff: CheckSelection(0); break;
    case HarnelCmd_PrintScreen: {
      CWaitCursorScope wait;
      CModalBracket bracket(*m_ostra, QApplication::focusWidget());
      CPIMPrintScreen().PrintScreen(Utf8ToCp932(kHarnelListName).c_str(), m_frame);
      break;
    }
    case HarnelCmd_PrintList: PrintList(); break;
    case HarnelCmd_Search: Search(); break;
    case HarnelCmd_ModeLarge:
    case HarnelCmd_ModeMedium:
    case HarnelCmd_ModeSmall:
    case HarnelCmd_ModeList: SetMode(ModeOfCommand(id)); break;
    case HarnelCmd_Refresh: Fill(true); break;
    case HarnelCmd_SendSelection: Send(false); break;
    case HarnelCmd_SendAll: Send(true); break;
    case HarnelCmd_DataOrder: DataOrder(); break;
    default: break;
  }
  if (!m_closed) m_frame->UpdateCommands();
}

void CHarnellistView::OpenSelection() {
  const CSelectTips selected = SelectedIds();
  // Many windows are asked about before their records are looked for.
  const CWindowsAskedFirst asked(*m_ostra, this, selected.GetSize());
  if (!asked.MayOpen()) return;
  const CSelectTips ids = RecordsToOpen(selected, m_box, 785, 1307);
  // What cannot be opened is told once, as the opening ends.
  CWindowsNotOpened notOpened;
  OpenWindowsInTurn(*m_ostra, this, ids.GetSize(), [&](int i) {
    const uint32_t e = ids.GetAt(i);
    const auto id = static_cast<int32_t>(e);
    const int32_t status = m_obj->GetTip(m_db, m_box, id);
    if (status != KIT_OK) {
      ShowError(785, 1307, status);
      return false;
    }
    uint16_t kind = 0;
    m_obj->GetTipFlag(&kind);
    const int32_t windowKind = WindowKindOfTipFlag(kind);
    m_ostra->ClearPlacement();
    int32_t answer = kHostOpenNotOpened;
    if (windowKind == WindowKind_DocumentList) {
      const std::string path = CDocTipTreat(m_obj.get(), m_db, this).DocTipOpen(id);
      if (path.empty() || ::access(Cp932ToUtf8(path).c_str(), R_OK) != 0) {
        const std::string name = path.empty() ? std::string() : DocFileName::BaseName(Cp932ToUtf8(path));
        notOpened.Add("ファイルが見つかりません: " + name);
        return true;
      }
      m_ostra->SetDocumentPath(path.c_str());
      answer = m_ostra->OpenWindow(m_db, windowKind, intptr_t{0});
    } else if (windowKind != 0) {
      CSelectTips one{e};
      answer = m_ostra->OpenWindow(m_db, windowKind, &one);
    }
    if (answer == kHostOpenStop) return false;
    if (answer == kHostOpenNotOpened) notOpened.Add(m_ostra->NotOpenedLine());
    return true;
  }, &notOpened);
}

void CHarnellistView::DeleteSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  if (WarnBox(821, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  CWaitCursorScope wait;
  if (!RemoveReferences(ids, 1300)) return;
  m_obj->BeginAdviseData();
  RemoveRows(ids);
}

void CHarnellistView::DeleteAll() {
  if (WarnBox(885, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  // Under secret mode 1 the references of records this user cannot see are
  // not this user's to remove: finding them reads the box's records, behind
  // the wait box (its 中止 takes none out).
  m_secretMode = m_ostra->GetSecretMode(m_db);
  CSelectTips ids;
  if (!RunListWork(this, EListWork::kRead,
                   [&](const RecordSteps& steps) { return m_data->BoxIds(m_secretMode == 1, ids, 1303, steps); }))
    return;
  CWaitCursorScope wait;
  if (!RemoveReferences(ids, 1303)) return;
  m_obj->BeginAdviseData();
  Fill();
}

bool CHarnellistView::OnCheckClick(int check, int row) {
  const CBoxRow* r = m_boxList->BoxRow(row);
  if (!r || !CheckBoxShown(r->m_kind)) return false;
  if (check != 0 && check != 1) {
    PlainBox(QStringLiteral("チェックエラー"));
    return false;
  }
  const int contexts[3] = {check == 1 ? 1310 : 1309, 1305, 1300};
  const int result = m_data->WriteCheck(r->m_tipID, check, contexts);
  if (result == -1) PlainBox(QStringLiteral("チェックエラー"));
  if (result != 1) return false;
  m_obj->BeginAdviseData();
  m_frame->UpdateCommands();
  return true;
}

void CHarnellistView::CheckSelection(int value) {
  std::vector<int> rows;
  CSelectTips ids;
  for (const int row : m_list->GetSelectedRows()) {
    if (const CBoxRow* r = m_boxList->BoxRow(row)) {
      rows.push_back(row);
      ids.Add(static_cast<uint32_t>(r->m_tipID));
    }
  }
  std::vector<int> results;
  RunListWork(this, value == 1 ? EListWork::kCheckOn : EListWork::kCheckOff, [&](const RecordSteps& steps) {
    return m_data->WriteChecks(ids, value, value == 1 ? kSetContexts : kClearContexts, results, steps);
  });
  // A failure was reported; the rows show what is stored.
  CWaitCursorScope wait;
  m_list->SetRedraw(false);
  bool odd = false;
  int gone = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    CBoxRow* r = m_boxList->BoxRow(rows[i]);
    odd = odd || results[i] == -1;
    gone += results[i] == 3 ? 1 : 0;
    if (!r || results[i] != 1 || r->m_check == value) continue;
    CBoxRow copy = *r;
    copy.m_check = value;
    m_list->SetData(rows[i], &copy);
  }
  m_list->SetRedraw(true);
  m_obj->BeginAdviseData();
  // Marks that are neither on nor off are said once, however many.
  if (odd) PlainBox(QStringLiteral("チェックエラー"));
  // Records another program removed leave the box's list.
  if (gone > 0) {
    TellSelectionGone(ESelectionWork::kCheck, gone, ids.GetSize() - gone);
    Fill();
  }
}

void CHarnellistView::PutOnBoard() {
  if (SelectionHasPlanMember()) {
    WarnBox(817, MB_OK);
    PaintTitleBar();
    return;
  }
  const CSelectTips ids = SelectedIds();
  if (RunListWork(this, EListWork::kBoard,
                  [&](const RecordSteps& steps) { return m_data->PutOnBoard(ids, steps) > 0; }))
    m_obj->BeginAdviseData();
}

void CHarnellistView::PrintList() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  CModalBracket bracket(*m_ostra, this);
  const int result = print.PrintHarnelList(m_box, &ids);
  // A cancelled page set-up (1) is no failure.
  if (result == 2 || result == 3)
    VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932("ファイルボックスリストの印刷に失敗しました"));
}

void CHarnellistView::Import() { ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_FileBoxList); }

void CHarnellistView::Export(bool all) {
  CSelectTips chosen, ids;
  if (all) {
    CWaitCursorScope wait;
    if (!m_data->BoxIds(false, chosen, 1300)) return;
  } else {
    chosen = SelectedIds();
  }
  // Milestones and detail plans are not exported: finding them reads every
  // record, behind the wait box (its 中止 exports nothing).
  if (!RunListWork(this, EListWork::kRead,
                   [&](const RecordSteps& steps) { return m_data->WithoutPlanMembers(chosen, ids, steps); }))
    return;
  if (ids.IsEmpty()) return;
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, &ids, WindowKind_FileBoxList, all ? 2 : 1);
}

void CHarnellistView::Search() {
  m_ostra->SetSearchKinds(SearchKindsOfFilter(FilterIndex()));
  m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
}

void CHarnellistView::DataOrder() {
  CKRVSDataOrder dialog(m_obj.get(), m_db, m_box, m_ostra->GetSecretMode(m_db), m_frame, FilterIndex());
  CModalBracket bracket(*m_ostra, this);
  dialog.DoModal();
}

void CHarnellistView::Send(bool all) {
  CSelectTips ids;
  if (all) {
    if (!m_data->BoxIds(false, ids, 1300)) return;
  } else {
    ids = SelectedIds();
  }
  if (ids.IsEmpty()) return;
  m_ostra->SendToOrganizer(m_db, &ids);
}

// ---- handing records out

bool CHarnellistView::RemoveReferences(const CSelectTips& ids, int context) {
  CWorkSteps steps(this, QStringLiteral("ファイルボックスから取り除いています。"));
  return m_data->RemoveReferences(ids, context, steps.Asking());
}

LRESULT CHarnellistView::DragSelectionOut() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return 0;
  if (SelectionHasPlanMember()) {
    // The box is an answer to wait for, not work: the usual pointer over it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    WarnBox(817, MB_OK);
    QApplication::restoreOverrideCursor();
    return 0;
  }
  m_frame->setEnabled(false);
  CRecordDragEnd end;
  m_dragging = true;
  {
    // When no file can be made, the records still go by id, alone.
    DragLinkedRecordsOut(this, m_obj.get(), m_db, ids, m_ostra->GetSecretMode(m_db), HarnelApp().HandedOutFiles(),
                         &end);
  }
  m_dragging = false;
  m_frame->setEnabled(true);
  // A move takes the references out of this box, once the target has taken
  // them; the records stay. Copies into another database leave the box as
  // it was.
  const CDropMove move = end.Move();
  if (move.moved && !m_closed) {
    AfterTake(move.take, this, [this, ids](bool taken) {
      if (m_closed) return;
      if (!taken) {
        WarnBox(kBoxMoveNotTaken, MB_OK);
        return;
      }
      if (RemoveReferences(ids, 1300)) {
        m_obj->BeginAdviseData();
        RemoveRows(ids);
      }
    });
  }
  return 1;
}

int CHarnellistView::ContextMenu(const QPoint& at) {
  CSelectTips ids;
  for (const int row : m_list->GetSelectedRows())
    if (const CBoxRow* r = m_boxList->BoxRow(row); r && !IsPlanMemberKind(r->m_kind)) ids.Add(static_cast<uint32_t>(r->m_tipID));
  if (ids.IsEmpty()) return 0;
  std::string path;
  {
    CWaitCursorScope wait;
    const CBoxRow* only = ids.GetSize() == 1 ? m_boxList->BoxRow(m_list->GetSelectedRows().front()) : nullptr;
    if (only && IsDocumentKind(only->m_kind) && !only->m_missing) {
      // A document offers its own file.
      path = only->m_filePath;
    } else {
      if (const int rc = WriteRecordsToTempFile(this, m_obj.get(), m_db, ids, m_ostra->GetSecretMode(m_db), path);
          rc != 0) {
        const std::string failure = RecordFileFailureWords(rc);
        return AnswerRecordMenu(!failure.empty(), 0, failure);
      }
      // The file stays for whatever the menu hands it to, until the module goes.
      HarnelApp().HandedOutFiles().Add(path);
    }
  }
  const CRecordMenuChoice choice = ShowRecordMenu(this, at, path, {HarnelCmd_Open, 0, HarnelCmd_DeleteSelection});
  return AnswerRecordMenu(choice.shown, choice.command, choice.failure);
}

// ---- taking records in

int CHarnellistView::OnDropNotice(CPIMDropData& data) {
  // A drop onto the list the drag came from changes nothing.
  if (m_dragging) return 0;
  const int32_t n = m_data->Count();
  if (n >= kDropBoxLimit) {
    PostMessage(this, static_cast<UINT>(MsgId[0]), 0, data.m_lDBID);
    data.m_lAccept = 0;
    return 0;
  }
  // Records are taken by id, whatever files travel beside them; files alone
  // are not records.
  if (!(data.m_dwFlags & PIMDROP_TIPS) || data.m_lCount < 0) {
    data.m_lAccept = 0;
    return 0;
  }
  m_pending = data.Tips();
  // A move's source lets its references go once the take has landed.
  m_take = PromiseTake(data);
  PostMessage(this, static_cast<UINT>(MsgId[0]), 1, data.m_lDBID);
  data.m_lAccept = 1;
  data.m_bHandled = true;
  // Records of another database are copied: the source keeps its own.
  if (data.m_lDBID != m_db) data.m_lCopied = 1;
  if (data.m_lKeepFiles == 0)
    for (const std::string& file : data.m_aDropFiles) std::remove(file.c_str());
  return 1;
}

int CHarnellistView::OnDeferredDrop(int take, int32_t srcDb) {
  // Whatever becomes of it, the promised take ends here (a promise left
  // unsettled counts as not taken).
  CDropTakePromise promise = std::move(m_take);
  if (m_closed) return 0;
  if (take != 1) {
    Fill();
    return 1;
  }
  CSelectTips added;
  int result = 0;
  {
    CWaitCursorScope wait;
    // Many records (a box of 200,000 dropped whole) are taken behind the
    // wait box, which shows how far they have come. It has no 中止: the
    // drag has ended as taken, and a move's source has let them go.
    CWorkSteps steps(this, QString(), [](QWidget* owner) {
      auto* box = new CPIMListWaitBox(owner, QStringLiteral("ファイルボックスに追加しています。"));
      box->StopButton()->hide();
      return box;
    });
    result = m_data->TakeDrop(srcDb, m_pending, added, steps.Asking());
  }
  promise.Settle(result == 1);
  if (m_closed) return result;
  if (!added.IsEmpty()) {
    m_obj->BeginAdviseData();
    Fill();
  }
  m_frame->UpdateCommands();
  return result;
}
