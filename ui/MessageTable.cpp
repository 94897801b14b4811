/*
 * Turns message box numbers and database statuses into CP932 text. A box number is looked up first
 * in the texts that modules have registered, then by binary search in the constant library table.
 * The module map is the one piece of changing state, and m_mutex guards each access to it.
 * Statuses take a separate path through a switch and never consult the modules.
 */
#include "MessageTable.h"

#include "CodePage.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the library table. The rows are built at compile time, so the table needs no lock and
// no start-up order.
struct CLibraryText {
  // The search key. LibraryText does a binary search on it, so a new row must go in at its place
  // in ascending order or lookups near it can miss.
  int number;
  // UTF-8 in the source; it goes through Sj at each lookup, so the table itself never holds the
  // bytes a caller gets.
  const char8_t* text;
};

// The library's texts by number, in number order.
constexpr CLibraryText kLibraryTexts[] = {
    {720, u8"ドロップされたデータを受け付けられません。\n取り込めるデータがありませんでした。"},
    {733, u8"ファイルボックス名の変更に失敗しました。"},
    {734, u8"棚名の変更に失敗しました。"},
    {735, u8"棚は39個まで作成できます。\nこれ以上棚を作成することはできません。"},
    {736, u8"1つの棚に置けるファイルボックスは100個までです。\nこれ以上ファイルボックスを置くことはできません。"},
    {739, u8"検索条件が長すぎます（4096文字まで）。\n条件を減らしてください。"},
    {740, u8"検索するデータの種類、またはチェックの状態を選択してください。"},
    {742, u8"キーワードを入力してください。"},
    {743, u8"期間の開始日が終了日より後にあります。"},
    {744, u8"検索するファイルボックスを選択してください。"},
    {755, u8"ドロップされたデータは既にこのファイルボックスに登録されています。"},
    {758, u8"データの書き込みに失敗しました。"},
    {761, u8"データの複写に失敗しました。"},
    {771, u8"データを読み込めませんでした。\nほかのウィンドウかプログラムで変更または削除された可能性があります。"},
    {784, u8"データの削除に失敗しました。"},
    {785, u8"データの読み込みに失敗しました。"},
    {786, u8"ドロップされた画像ファイルを読み込めません。"},
    {787, u8"ドキュメント名に次の文字は使えません。\n\\ / ; : * ? , < > \" |"},
    {788, u8"日付が正しくありません。\n1901年1月1日から2099年12月31日までの日付を入力してください。"},
    {789, u8"これ以上データを登録できません。\nリンクできるデータの数を超えています。"},
    {790, u8"ドロップされたファイルは画像ファイルではありません。"},
    {791, u8"分類は99個まで登録できます。\nこれ以上登録することはできません。"},
    {793, u8"手書きデータを表示できません。"},
    {794, u8"インクデータを表示できません。"},
    {796, u8"顔写真にはファイルを1つだけドロップしてください。"},
    {802, u8"内容が入力されていないため、登録できません。"},
    {803, u8"選択されたデータを削除します。\nよろしいですか？"},
    {805, u8"名前が入力されていません。\n名前を入力してください。"},
    {806, u8"すべてのチェックを解除します。\nよろしいですか？"},
    {808, u8"日付が入力されていません。\n開始日（期間の場合は終了日も）を入力してください。"},
    {817, u8"選択されたデータにマイルストーンまたは詳細プランが含まれているため、この操作はできません。"},
    {821, u8"選択されたデータを削除します。\nよろしいですか？"},
    {834, u8"この棚にはファイルボックスがあります。\n棚とファイルボックスを削除しますか？"},
    {836, u8"この棚を削除します。\nよろしいですか？"},
    {837, u8"このファイルボックスを削除します。\nよろしいですか？"},
    {843, u8"この分類名は既に登録されています。"},
    {844, u8"分類名を入力してください。"},
    {847, u8"この日付は使えません。\n1901年1月1日から2099年12月31日までの日付を選択してください。"},
    {849, u8"シークレットに設定されたデータを保存します。\nよろしいですか？"},
    {850, u8"新しいデータが変更されています。\n保存しますか？"},
    {851, u8"データが変更されています。\n変更を保存しますか？"},
    {852, u8"このデータを削除します。\nよろしいですか？"},
    {853, u8"選択された分類を削除します。\nよろしいですか？"},
    {854, u8"分類の編集内容を保存しますか？"},
    {855, u8"フリー項目名の編集内容を保存しますか？"},
    {859, u8"選択されたデータを一覧から外します。\nよろしいですか？"},
    {870, u8"条件に合うデータは見つかりませんでした。"},
    {876, u8"読みに使えない文字が含まれています。\nひらがな、カタカナ、英数字で入力してください。"},
    {877, u8"分類名が長すぎます（全角6文字、半角12文字まで）。"},
    {878, u8"分類一覧にこれ以上追加できません。"},
    {885, u8"すべてのデータを削除します。\nよろしいですか？"},
    {886, u8"データが変更されています。\n掲示板に貼り付ける前に保存してください。"},
    {887, u8"新しいデータは保存されていません。\n掲示板に貼り付ける前に保存してください。"},
    {888, u8"ドキュメント名を入力してください。"},
    {889, u8"最新の内容に更新すると、編集中の内容は失われます。\nよろしいですか？"},
    {890, u8"このデータは、ほかのウィンドウかプログラムで変更されています。\n変更を上書きしますか？"},  // kBoxOverwriteChanged
    {891, u8"ほかのプログラムがデータベースを使用中のため、保存できませんでした。\nしばらくしてから、もう一度お試しください。"},  // kBoxSaveBusy
    {892, u8"検索を中止しました。\n中止するまでに、条件に合うデータは見つかりませんでした。"},
    {893, u8"検索を中止しました。\n中止するまでに見つかったデータを表示します。"},
    {894, u8"移動先でデータを受け取れませんでした。\n移動元のデータはそのまま残しています。"},  // kBoxMoveNotTaken
    {2001, u8"システムリソースが不足しています。\n画像の表示をやめて一覧表示に切り替えますか？"},
    {2003, u8"ウィンドウを開けませんでした。"},
};


}  // namespace

// The table is built on the first call, which C++ makes safe between threads, so modules may
// register from their own start-up code.
CMessageTable& CMessageTable::Instance() {
  static CMessageTable table;
  return table;
}

// Checks everything before adding anything, under one lock, so a refusal leaves the map as it was.
// If one module holds 805 and another offers 805 and 9000, the result is false and 9000 is not
// added either. Library numbers are not compared, because a module is allowed to replace those.
bool CMessageTable::RegisterModuleTexts(const std::string& module, const std::map<int, std::string>& texts) {
  std::lock_guard lock(m_mutex);
  // A module that wants to change its texts has to unregister first. Without this test, emplace
  // would keep the old map and the call would still report success.
  if (m_modules.count(module)) return false;
  for (const auto& [name, held] : m_modules) {
    for (const auto& entry : texts)
      if (held.count(entry.first)) return false;
  }
  m_modules.emplace(module, texts);
  return true;
}

// A name that was never registered is ignored. Numbers the module had replaced show the library's
// text again from the next lookup on.
void CMessageTable::UnregisterModuleTexts(const std::string& module) {
  std::lock_guard lock(m_mutex);
  m_modules.erase(module);
}

// Returns a copy made while the lock is held, so the text stays valid even if its module
// unregisters right afterwards. A module entry with an empty text still counts as held and does
// not fall through to the library.
std::optional<std::string> CMessageTable::Text(int number) const {
  {
    std::lock_guard lock(m_mutex);
    // The order of the modules does not matter: registration lets no two of them hold the same
    // number.
    for (const auto& [name, held] : m_modules)
      if (auto it = held.find(number); it != held.end()) return it->second;
  }
  return LibraryText(number);
}

std::optional<std::string> CMessageTable::LibraryText(int number) {
  // Finds the first row whose number is not below the one asked for. For 737 that is the row of
  // 739, so the test below finds a different number and gives no text; for 3000 it is the end of
  // the table.
  const auto it = std::lower_bound(std::begin(kLibraryTexts), std::end(kLibraryTexts), number,
                                   [](const CLibraryText& t, int n) { return t.number < n; });
  // The end test has to come first, since the end iterator must not be dereferenced.
  if (it == std::end(kLibraryTexts) || it->number != number) return std::nullopt;
  return Sj(it->text);
}

// Unlike Text, this gives a sentence for any value: a status without a case of its own gets the
// general database error, and the number itself does not appear in the words.
std::string CMessageTable::StatusText(long status) {
  switch (status) {
    case 0: return Sj(u8"正常に終了しました。");
    case 101: return Sj(u8"別のデータベースのデータが読み込まれています。");
    case 103: return Sj(u8"他の処理がデータを使用中です。しばらくしてからやり直してください。");
    case 107: return Sj(u8"データベースのバージョンを確認できません。");
    case 301: return Sj(u8"この種類のデータは複写できません。");
    case 407: return Sj(u8"データは、ほかのウィンドウかプログラムで変更されています。");
    case 408: return Sj(u8"一覧を読み込んだ後に他の処理が変更した可能性があるため、保存していません。やり直してください。");
    case 701: return Sj(u8"フォルダを開けませんでした。");
    case 705: return Sj(u8"掲示板に貼り付けられるデータは90件までです。");
    case 706: return Sj(u8"キャビネットのデータがありません。");
    case 708: return Sj(u8"棚またはファイルボックスの数が上限に達しています。");
    case 710: return Sj(u8"キャビネットの一覧が読み込まれていません。");
    case 901: return Sj(u8"並べ替えの条件がありません。");
    case 3002: return Sj(u8"メモリ、レジストリまたはバージョン情報の障害です。");
    case 3004: return Sj(u8"指定された値が範囲外です。");
    case 3006: return Sj(u8"選択が取り消されました。");
    case 3201: return Sj(u8"書類のファイルを読み書きできないか、ファイル名が正しくありません。");  // DOCERR_FILE
    case 5001: return Sj(u8"データベースが見つかりません。");
    case 5002: return Sj(u8"フォルダが見つかりません。");
    case 5003: return Sj(u8"データが見つかりません。削除された可能性があります。");
    case 5004: return Sj(u8"検索条件が正しくありません。");
    case 5005: return Sj(u8"データが長すぎます。");
    case 5006: return Sj(u8"指定された値が正しくありません。");
    case 5007: return Sj(u8"ディスクへの読み書きに失敗しました。");
    case 5008: return Sj(u8"データベースのファイルが壊れているか、形式が違います。");
    case 5009: return Sj(u8"フォルダが読み込み用に開かれていません。");
    case 5010: return Sj(u8"この名前は使えません。");
    case 5011: return Sj(u8"このデータベースにはバックアップがありません。");
    case 5012: return Sj(u8"処理を取り消したため、変更は保存されていません。");
    default: return Sj(u8"データベースでエラーが発生しました。");
  }
}
