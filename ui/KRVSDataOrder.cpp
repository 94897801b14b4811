/*
 * The folder id selects a record kind, the kind's schema slots give the field list, and that list,
 * fixed at construction, is what the combo rows index: entry 0 of a key box means no key and entry
 * n stands for m_fields[n - 1]. SetSortCnd and GetSortCnd translate between the rows and a
 * SortCnd, matching fields by their four-character code. On OK, accept reads the rows back and
 * closes the dialog only after FukuroSort has returned KIT_OK.
 */
#include "KRVSDataOrder.h"

#include "CodePage.h"
#include "FieldAttr.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "MessageBoxFlags.h"
#include "NestedLoopScope.h"
#include "TipSchema.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// The record kind a system folder holds; 0 for a folder of mixed kinds.
uint16_t KindOfFolder(long folder) {
  switch (folder) {
    case FUKURO_PLAN: return 0x101;
    case FUKURO_SCHEDULE:
    case FUKURO_DAYSCHEDULE: return 0x201;
    case FUKURO_PERIODSCHEDULE: return 0x202;
    case FUKURO_ADDRESSBOOK:
    case FUKURO_ADDRESS: return 0x401;
    case FUKURO_MEMO: return 0x501;
    case FUKURO_ACTION: return 0x300;
    case FUKURO_DOCUMENT: return 0xF00;
    default: return 0;
  }
}

// The sort type of a field, or 0 for one that cannot be compared.
char SortTypeOf(uint32_t attribute) {
  switch (attribute) {
    case FIELDATTR_TEXT:
    case FIELDATTR_TEXTPAIR: return SORTTYPE_TEXT;
    case FIELDATTR_DATETIME:
    case FIELDATTR_PERIOD: return SORTTYPE_DATE;
    case FIELDATTR_NUMBER:
    case FIELDATTR_FLAG:
    case FIELDATTR_LONG: return SORTTYPE_NUMBER;
    default: return 0;
  }
}

std::vector<CKRVSDataOrder::Field> FieldsOfKind(uint16_t kind) {
  std::vector<CKRVSDataOrder::Field> fields;
  const int count = TipSchemaSlotCount(kind);
  // A slot is left out when the schema gives no definition for it or its attribute has no sort
  // type, so the result can be shorter than count.
  for (int i = 0; i < count; ++i) {
    const CTipSlotDef* slot = TipSchemaSlotAt(kind, i);
    const char type = slot ? SortTypeOf(slot->attribute) : 0;
    if (!type) continue;
    fields.push_back({slot->code, TipSchemaLabel(*slot), type});
  }
  return fields;
}

const char* const kDirections[2] = {"昇順", "降順"};

}  // namespace

std::vector<CKRVSDataOrder::Field> CKRVSDataOrder::FieldsOf(long folder) {
  std::vector<Field> fields;
  if (const uint16_t kind = KindOfFolder(folder)) {
    fields = FieldsOfKind(kind);
  } else {
    // Starts from the fields of kind 0x201 and strikes out what another kind lacks, so the
    // survivors keep 0x201's order and labels. Code and type must both agree: a field that is text
    // in one kind and a number in another goes, since a sort key carries a single type.
    fields = FieldsOfKind(0x201);
    for (uint16_t other : {uint16_t(0x300), uint16_t(0x401), uint16_t(0x501), uint16_t(0xF00)}) {
      const std::vector<Field> theirs = FieldsOfKind(other);
      std::erase_if(fields, [&](const Field& f) {
        return std::none_of(theirs.begin(), theirs.end(),
                            [&](const Field& t) { return t.code == f.code && t.type == f.type; });
      });
    }
  }
  // Added after the narrowing, so it is offered whatever the kinds have in common. Being first in
  // m_fields, it sits at index 1 of each key box.
  fields.insert(fields.begin(), Field{"IDID", Utf8ToCp932("登録順"), SORTTYPE_NUMBER});
  return fields;
}

CKRVSDataOrder::CKRVSDataOrder(CULDAObj* obj, long db, long folder, int secretMode, QWidget* frame, int filterIndex)
    : QDialog(frame), m_obj(obj), m_db(db), m_folder(folder), m_secretMode(secretMode), m_filterIndex(filterIndex),
      m_fields(FieldsOf(folder)) {
  setWindowTitle(QString::fromUtf8("表示順序の設定"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  for (int i = 0; i < SortCnd::kMaxKeys; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8("第%1キー:").arg(i + 1), this), i, 0);
    m_keys[i] = new QComboBox(this);
    m_keys[i]->addItem(QString::fromUtf8("(なし)"));
    for (const Field& f : m_fields) m_keys[i]->addItem(FromCp932(f.label));
    m_directions[i] = new QComboBox(this);
    for (const char* d : kDirections) m_directions[i]->addItem(QString::fromUtf8(d));
    grid->addWidget(m_keys[i], i, 1);
    grid->addWidget(m_directions[i], i, 2);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // This has to follow the loop above, because SetSortCnd writes to the combo boxes. With a null
  // object or a failing read the rows stay as built, with no key chosen and ascending order.
  SortCnd current;
  if (m_obj && m_obj->GetFukuroSortCnd(static_cast<int32_t>(db), static_cast<int32_t>(folder), &current) == KIT_OK)
    SetSortCnd(current);
}

void CKRVSDataOrder::SetSortCnd(const SortCnd& cnd) {
  for (int i = 0; i < SortCnd::kMaxKeys; ++i) {
    m_keys[i]->setCurrentIndex(0);
    m_directions[i]->setCurrentIndex(0);
  }
  // row moves on only when a key is found, so the rows fill without gaps: for keys A, X, B with X
  // not offered, A lands in row 0 and B in row 1.
  for (int i = 0, row = 0; i < cnd.KeyCount() && row < SortCnd::kMaxKeys; ++i) {
    const SortKey key = cnd.KeyAt(i);
    auto it = std::find_if(m_fields.begin(), m_fields.end(),
                           [&](const Field& f) { return std::strncmp(f.code.c_str(), key.code, 4) == 0; });
    if (it == m_fields.end()) continue;  // a key this dialog does not offer
    m_keys[row]->setCurrentIndex(static_cast<int>(it - m_fields.begin()) + 1);
    m_directions[row]->setCurrentIndex(key.direction == SORTDIR_DESCENDING ? 1 : 0);
    ++row;
  }
}

SortCnd CKRVSDataOrder::GetSortCnd() const {
  std::vector<SortKey> keys;
  std::vector<std::string> used;
  for (int i = 0; i < SortCnd::kMaxKeys; ++i) {
    // The "(なし)" entry gives -1 and the row is skipped, while combo index 3 gives m_fields[2].
    // Skipped rows leave no hole: choices in rows 0 and 2 become the first and second key.
    const int index = m_keys[i]->currentIndex() - 1;
    if (index < 0 || index >= static_cast<int>(m_fields.size())) continue;
    const Field& f = m_fields[static_cast<size_t>(index)];
    // The earlier row wins and keeps its direction.
    if (std::find(used.begin(), used.end(), f.code) != used.end()) continue;  // a field counts once
    used.push_back(f.code);
    SortKey key{};
    std::memcpy(key.code, f.code.c_str(), 4);
    key.type = f.type;
    key.direction = m_directions[i]->currentIndex() == 1 ? SORTDIR_DESCENDING : SORTDIR_ASCENDING;
    keys.push_back(key);
  }
  SortCnd cnd;
  // Each key count needs its own braced list. The default case takes exactly four keys, so it must
  // be extended if kMaxKeys is ever raised.
  switch (keys.size()) {
    case 0: return cnd;
    case 1: return SortCnd{keys[0]};
    case 2: return SortCnd{keys[0], keys[1]};
    case 3: return SortCnd{keys[0], keys[1], keys[2]};
    default: return SortCnd{keys[0], keys[1], keys[2], keys[3]};
  }
}

void CKRVSDataOrder::accept() {
  const SortCnd cnd = GetSortCnd();
  if (cnd.KeyCount() == 0) {
    VAVARaraze(this).TmpWarnMessageBox(Utf8ToCp932("並べ替えの項目を1つ以上選択してください。"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A null object is treated as a failed store and ends in the same error box.
  const int32_t status = m_obj ? m_obj->FukuroSort(static_cast<int32_t>(m_db), static_cast<int32_t>(m_folder), &cnd)
                               : KITERR_NOSORTCND;
  if (status != KIT_OK) {
    VAVARaraze(this).UldaErrMsgDisp(status, 758, 0);
    return;
  }
  QDialog::accept();
}

int CKRVSDataOrder::DoModal() {
  // A loop of the owner's window: a close of the window waits for it.
  CNestedLoopScope loop(this);
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
