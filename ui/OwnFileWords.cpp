/*
 * Builds the Japanese wording for a folder or file that failed its ownership check.
 * TempFolderRefusedWords puts the phrase from OwnCheckWords into a full message.
 */
#include "OwnFileWords.h"

// Each phrase is a predicate without a closing 。, so the caller can put it after "は" and end the
// sentence itself.
std::string OwnCheckWords(EOwnCheck check, EOwnKind kind) {
  const bool folder = kind == EOwnKind::kFolder;
  switch (check) {
    case EOwnCheck::kOwn: return folder ? "このユーザーのフォルダです" : "このユーザーのファイルです";
    case EOwnCheck::kMissing: return "ありません";
    case EOwnCheck::kLink: return "シンボリックリンクです";
    case EOwnCheck::kWrongKind: return folder ? "フォルダではありません" : "ファイルではなくフォルダなどです";
    case EOwnCheck::kOtherAccount: return "ほかのアカウントのものです";
    case EOwnCheck::kOpenToOthers: return "ほかのアカウントも書き込めます";
    case EOwnCheck::kReadOnly: return "読み取り専用です";
    case EOwnCheck::kUnreadable:
      return folder ? "作ることも調べることもできません" : "作れないか、ロックの使えない場所にあります";
  }
  // Reached only by a value outside the listed cases.
  return "使えません";
}

// The folder name goes in unchanged, so it should be UTF-8 like the words around it.
std::string TempFolderRefusedWords(const std::string& folder, EOwnCheck check) {
  return "一時ファイルのフォルダ「" + folder + "」は" + OwnCheckWords(check, EOwnKind::kFolder) +
         "。ほかのアカウントのファイルと混ざらないよう、このフォルダは使いません。\n"
         "ドラッグや右クリックのメニューなど、一時ファイルを使う操作はできません。"
         "このフォルダを削除するか、環境変数 TMPDIR にほかのフォルダを指定してから、もう一度起動してください。";
}
