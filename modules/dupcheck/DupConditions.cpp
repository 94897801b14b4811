/*
 * Checks the conditions and composes the messages of a run. The texts are joined in UTF-8 and
 * converted to CP932 once, at the return. An empty result means there is nothing to say.
 */
#include "DupConditions.h"

#include "CodePage.h"

std::string ValidateDupConditions(const CDupConditions& c) {
  if (!c.schedule && !c.action && !c.address)
    return Utf8ToCp932("重複ﾁｪｯｸを行う対象ﾃﾞｰﾀを選択してください。");
  // Compared by day, so a period that starts and ends on the same day passes, as does one with an
  // open end.
  if (c.schedule && c.startDay.GetTime() != 0 && c.endDay.GetTime() != 0 &&
      c.startDay.GetJulianDay() > c.endDay.GetJulianDay())
    return Utf8ToCp932(
        "スケジュール重複チェック期間の終了日が開始日より過去にあります。\n終了日は開始日以降を指定してください。");
  return {};
}

std::string NoDuplicatesNotice(bool scheduleEmpty, bool actionEmpty, bool addressEmpty) {
  std::string text;
  auto add = [&text](const char* name) {
    if (!text.empty()) text += "、";
    text += name;
  };
  if (scheduleEmpty) add("スケジュール");
  if (actionEmpty) add("アクションリスト");
  if (addressEmpty) add("アドレス帳");
  if (text.empty()) return {};
  return Utf8ToCp932(text + "で\n重複するデータは存在しません。");
}

// Groups of 2, 0 and 1 end the notice with "スケジュール：2組、アドレス帳：1組".
std::string DupStoppedNotice(const int groups[3]) {
  static constexpr const char* kNames[3] = {"スケジュール", "アクションリスト", "アドレス帳"};
  std::string found;
  for (int k = 0; k < 3; ++k) {
    if (groups[k] <= 0) continue;
    if (!found.empty()) found += "、";
    found += std::string(kNames[k]) + "：" + std::to_string(groups[k]) + "組";
  }
  if (found.empty())
    return Utf8ToCp932("重複チェックを中止しました。\n中止するまでに、重複するデータは見つかりませんでした。");
  return Utf8ToCp932("重複チェックを中止しました。\n中止するまでに見つかった重複データを表示します。\n" + found);
}
