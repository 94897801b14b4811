/*
 * Builds the messages shown when a send, a receive or a registration fails, is stopped or is
 * refused. The functions hold no state and show nothing themselves. From the caller's result
 * codes, flags and counts they choose a cause, what became of the data and, in some cases, what to
 * do next.
 */
#include "LinkFailureText.h"

#include "CodePage.h"

#include <cstdio>

namespace {
constexpr const char* kSendFailed = "ﾃﾞｰﾀ送信でｴﾗｰが発生しました。";
}  // namespace

std::string SendFailureText(int result, bool linked) {
  std::string cause;
  // Must come before the plain kErrFailed case: with the line down, the same code is told as a
  // lost engine. kErrNoEngine with the line still up matches no branch and gets the coded text.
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
    // In UTF-8 the sentence takes 54 bytes; with the code wording and an 11-character int it
    // reaches 75, so 96 holds it and its zero byte.
    std::snprintf(text, sizeof text, "%s (code = %d)", kSendFailed, result);
    return text;
  }
  return std::string(kSendFailed) + "\n" + cause;
}

std::string RegisterFailureText(const std::string& causeCp932, int stored) {
  std::string text = causeCp932.empty()
                         ? std::string("ﾃﾞｰﾀﾍﾞｰｽへのｱｸｾｽに失敗しました。処理を中止します。")
                         : "受信ﾃﾞｰﾀを登録できませんでした。\n" + Cp932ToUtf8(causeCp932) + "\n処理を中止します。";
  // A count of zero adds no line about records kept.
  if (stored > 0) text += "\nそれまでの" + std::to_string(stored) + "件は登録されています。";
  return text;
}

std::string ReceiveBrokenText() {
  return "受信中に同期エンジン（syndrel）との接続が切れました。\n受信したﾃﾞｰﾀは登録されていません。";
}

std::string SendStoppedText(bool handed, CSydLinkWnd::SendAnswer answer, int aborted) {
  // Data already taken outranks whatever the abort returned.
  if (handed && answer == CSydLinkWnd::SendAnswer::kTaken)
    return "ﾃﾞｰﾀ送信は中断できませんでした。ﾃﾞｰﾀはすでに携帯端末に送られています。";
  const std::string stopped = "ﾃﾞｰﾀ送信を中断しました。";
  std::string line;
  if (aborted == CSydLinkWnd::kErrTimeLimit)
    line = "同期エンジン（syndrel）から応答がないため、接続を切りました。次の送信では接続し直します。";
  else if (aborted != CSydLinkWnd::kOk)
    line = "同期エンジン（syndrel）との接続が切れました。次の送信では接続し直します。";
  // The engine answers the stop only after it has let the block go; without
  // that answer nobody here can tell whether it reached the organizer.
  const bool unknown = handed && answer == CSydLinkWnd::SendAnswer::kNone && aborted != CSydLinkWnd::kOk;
  // Example: handed, kNone and kErrTimeLimit give the unknown wording plus the no-answer line;
  // kNone with kOk says nothing was sent.
  const std::string where = unknown ? "ﾃﾞｰﾀが携帯端末に届いたかどうかはわかりません。携帯端末で確かめてください。"
                                    : "ﾃﾞｰﾀは携帯端末に送られていません。";
  return stopped + "\n" + where + (line.empty() ? "" : "\n" + line);
}

std::string ReceiveStoppedText() {
  return "受信を中断しました。受信したﾃﾞｰﾀは登録されていません。\n"
         "同期エンジン（syndrel）から応答がないため、接続を切りました。次の送信では接続し直します。";
}

std::string ReceiveNotKeptText(bool engineLetGo) {
  std::string text =
      "受信したﾃﾞｰﾀを保存しきれないため（ﾒﾓﾘが足りないか、ﾃﾞｰﾀが 4 GB を超えています）、受信を中止しました。\n"
      "受信したﾃﾞｰﾀは登録されていません。ほかのｱﾌﾟﾘｹｰｼｮﾝを終了してから、もう一度送信してください。";
  if (engineLetGo)
    text += "\n同期エンジン（syndrel）から応答がないため、接続を切りました。次の送信では接続し直します。";
  return text;
}

std::string ExchangeBusyText() {
  return "携帯端末とのほかの通信が終わっていないため、送信できません。\n通信が終わってから、もう一度送信してください。";
}

std::string RegisterStoppedText(int stored) {
  return "受信ﾃﾞｰﾀの登録を中止しました。\n中止までに登録した" + std::to_string(stored) + "件はそのまま残っています。";
}
