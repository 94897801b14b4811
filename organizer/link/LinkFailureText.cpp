#include "LinkFailureText.h"

#include "SydLinkWnd.h"

#include "CodePage.h"

#include <cstdio>

namespace {
constexpr const char* kSendFailed = "ﾃﾞｰﾀ送信でｴﾗｰが発生しました。";
}  // namespace

std::string SendFailureText(int result, bool linked) {
  std::string cause;
  if (!linked && (result == CSydLinkWnd::kErrFailed || result == CSydLinkWnd::kErrNoEngine)) {
    cause = "同期エンジン（syndrel）との接続が切れたため、ﾃﾞｰﾀは送信されていません。\n"
            "同期エンジンが動いていることを確かめてから、もう一度送信してください。";
  } else if (result == CSydLinkWnd::kErrFailed) {
    cause = "同期エンジンが携帯端末へのﾃﾞｰﾀ送信に失敗しました。";
  } else if (result == CSydLinkWnd::kErrMemory) {
    cause = "ﾒﾓﾘが不足しているため、送信ﾃﾞｰﾀを渡せませんでした。";
  } else if (result == CSydLinkWnd::kErrTimeLimit) {
    cause = "同期エンジンから時間内に応答がありませんでした。";
  }
  if (cause.empty()) {
    char text[96];
    std::snprintf(text, sizeof text, "%s (code = %d)", kSendFailed, result);
    return text;
  }
  return std::string(kSendFailed) + "\n" + cause;
}

std::string RegisterFailureText(const std::string& causeCp932, int stored) {
  std::string text = causeCp932.empty()
                         ? std::string("ﾃﾞｰﾀﾍﾞｰｽへのｱｸｾｽに失敗しました。処理を中止します。")
                         : "受信ﾃﾞｰﾀを登録できませんでした。\n" + Cp932ToUtf8(causeCp932) + "\n処理を中止します。";
  if (stored > 0) text += "\nそれまでの" + std::to_string(stored) + "件は登録されています。";
  return text;
}

std::string ReceiveBrokenText() {
  return "受信中に同期エンジン（syndrel）との接続が切れました。\n受信したﾃﾞｰﾀは登録されていません。";
}
