// What the reader says when a call fails: the record and what in it was
// refused, in the words a person reads in the box of whoever registers the
// text (the organizer link's receiving, for one).
#include "CodePage.h"
#include "KcfReader.h"
#include "KcfTables.h"
#include "PelmarConv.h"
#include "TipFieldTable.h"

#include <string>

namespace {

const char* const kKindNames[kKcfKindCount] = {"スケジュール", "記念日", "アドレス帳", "メモ",
                                               "アクションリスト", "プラン", "書類"};

// The bytes a field's value takes once stored: texts keep their NUL, hex
// pictures halve, 3-to-4 codings shrink by a quarter. 0 for a field whose
// value is not stored as one (document files, numbers, dates).
size_t StoredSize(int field, size_t rawSize) {
  const KcfField* f = KcfFieldAt(field);
  if (!f) return 0;
  if (f->type == "SJIS1" || f->type == "SJIS2") return rawSize + 1;
  if (f->type == "BAHEX2" || f->type == "1BHEX2") return rawSize / 2;
  if (f->type == "3TO4" || f->code == "BMP1") return f->code == "SOND" ? 0 : rawSize / 4 * 3;
  return 0;
}

std::string FieldTitle(int field) {
  const KcfField* f = KcfFieldAt(field);
  return f ? Cp932ToUtf8(f->title) : std::string();
}

// The field as a person knows it: the link list's own title says nothing
// of links.
std::string FieldNamed(int field) {
  const KcfField* f = KcfFieldAt(field);
  const std::string named = "「" + FieldTitle(field) + "」";
  return f && f->code == "SKIX" ? named + "（リンク）" : named;
}

}  // namespace

void CKcfReader::RefuseMissing(std::initializer_list<const char*> codes) {
  m_refusal = Refusal::kMissing;
  m_refusedField = KcfFindField(*codes.begin());
  for (const char* code : codes) {
    if (HasColumn(code)) {
      m_refusedField = KcfFindField(code);
      break;
    }
  }
}

void CKcfReader::RefuseValue(const char* code) {
  m_refusal = Refusal::kBadValue;
  m_refusedField = KcfFindField(code);
}

void CKcfReader::NoteStoredSize(int field, size_t rawSize) {
  const size_t stored = StoredSize(field, rawSize);
  if (stored > m_longestSize) {
    m_longestSize = stored;
    m_longestField = field;
  }
}

std::string CKcfReader::DescribeRefusal() const {
  const int kind = m_layoutKind >= 0 && m_layoutKind < kKcfKindCount ? m_layoutKind : KCFKIND_MEMO;
  // Counted within its kind, as a person counts the records of a box.
  const std::string record = std::to_string(m_kindLines[static_cast<size_t>(kind)]) + "件目の" + kKindNames[kind];
  // A line the end mark came inside of, between its fields, is a text
  // cut short, whatever its importer made of the fields it had.
  if (m_refusal == Refusal::kCut) return record + "はﾃﾞｰﾀが途中で途切れています。";
  if (m_refusal == Refusal::kMissing) return record + "の「" + FieldTitle(m_refusedField) + "」がありません。";
  if (m_refusal == Refusal::kBadValue) {
    const KcfField* f = KcfFieldAt(m_refusedField);
    return record + "の" + FieldNamed(m_refusedField) +
           (f && f->type == "TIME" ? "は日付として正しくないか、1901年から2099年の範囲の外です。"
                                   : "の値が正しくありません。");
  }
  if (m_longestSize > CTipFieldTable::kValueMax)
    return record + "の「" + FieldTitle(m_longestField) + "」が長すぎます（" +
           std::to_string(CTipFieldTable::kValueMax) + "ﾊﾞｲﾄまで）。";
  return record + "をﾃﾞｰﾀﾍﾞｰｽに登録できませんでした。";
}

std::string CKcfReader::DescribeUntaken() const {
  // What stayed of the refused line: its records (with the folders and
  // files they stand on), or what was left beside records that went.
  std::string text = "ﾃﾞｰﾀﾍﾞｰｽへのｱｸｾｽに失敗したため、";
  if (m_untaken.records > 0)
    return text + "途中まで登録したﾚｺｰﾄﾞ" + std::to_string(m_untaken.records) + "件を取り消せませんでした。";
  if (m_untaken.records < 0) return text + "途中まで登録したﾚｺｰﾄﾞを取り消せませんでした。";
  if (m_untaken.folders > 0) text += "途中で作ったﾌﾟﾗﾝのﾌｫﾙﾀﾞ" + std::to_string(m_untaken.folders) + "個";
  if (m_untaken.folders > 0 && m_untaken.files > 0) text += "と";
  if (m_untaken.files > 0) text += "途中で書いた書類のﾌｧｲﾙ" + std::to_string(m_untaken.files) + "個";
  return text + "を取り消せませんでした。";
}

std::string CKcfReader::DescribeFailure(int rc) const {
  std::string text;
  switch (rc) {
    case PELMAR_ERR_IMPORT: text = DescribeRefusal(); break;
    case PELMAR_ERR_NOENDMARK: text = "ﾃﾞｰﾀが終わりの印の前で途切れています。"; break;
    case PELMAR_ERR_SELECT: text = "ﾎﾞｯｸｽの見出し行が短すぎます。"; break;
    case PELMAR_ERR_NOHEADING: text = "ﾃﾞｰﾀの行の前に、その項目名の行がありません。"; break;
    case PELMAR_ERR_DATABASE:
      // A refused line that could not be taken back whole says both.
      if (m_untaken.Any()) {
        text = DescribeRefusal() + DescribeUntaken();
        break;
      }
      // A kind's close that did not land took every record of that kind
      // back with it: the person is told which records, not only that the
      // database failed.
      if (m_lostKind >= 0 && m_lostKind < kKcfKindCount && m_lostCount > 0)
        text = std::string("ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗したため、") + kKindNames[m_lostKind] +
               std::to_string(m_lostCount) + "件は登録されていません。";
      else
        text = "ﾃﾞｰﾀﾍﾞｰｽへのｱｸｾｽに失敗しました。";
      break;
    case PELMAR_ERR_LOCKED: text = "ﾃﾞｰﾀﾍﾞｰｽが他で使用されています。"; break;
    case PELMAR_ERR_MEMORY: text = "ﾒﾓﾘが不足しています。"; break;
    default: break;
  }
  return Utf8ToCp932(text);
}
