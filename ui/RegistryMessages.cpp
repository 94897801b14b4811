/*
 * Builds the Japanese texts for settings file failures from the state the registry layer holds
 * when asked. SettingNotChanged and SendNotMade each put their own first sentence before Cause,
 * which picks one reason. They must therefore be called right after the failed write, before
 * another registry access can change that state.
 */
#include "RegistryMessages.h"

#include "Registry.h"

#include <cerrno>

namespace {

QString File() { return QString::fromStdString(Registry::FilePath()); }

// Why a write of the taken file failed, from the system's error at the step
// that failed (Registry::LastWriteError).
QString WriteFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("設定ファイル「%1」のあるディスクに空きがありません。\n"
                            "不要なファイルを削除して空きを作ってから、もう一度変更してください。")
          .arg(File());
    case EROFS:
      return QStringLiteral("設定ファイル「%1」のあるディスクは読み取り専用です。\n"
                            "書き込めるディスクに設定ファイルを置いてください。")
          .arg(File());
    case EIO:
      return QStringLiteral("設定ファイル「%1」を書き込む途中でディスクの読み書きに失敗しました。\n"
                            "ディスクの状態を確かめてから、もう一度変更してください。")
          .arg(File());
    // Error 0, where the system named no error, shares the permission text, so the person is never
    // shown an error number 0.
    case 0:
    case EACCES:
    case EPERM:
      return QStringLiteral("設定ファイル「%1」に書き込めません。\nファイルとそのフォルダの書き込み権限を確かめてください。")
          .arg(File());
    default:
      return QStringLiteral("設定ファイル「%1」に書き込めませんでした（システムのエラー番号 %2）。\n"
                            "ファイルとそのフォルダ、ディスクの状態を確かめてください。")
          .arg(File())
          .arg(error);
  }
}

}  // namespace

namespace RegistryMessages {

QString NotUsable() {
  const QString file = File();
  // The consequence shared by all the failures below, placed between what is wrong and what to do
  // about it.
  const QString after = QStringLiteral("\nこのままでは設定は読み込まれず、ウィンドウの位置などの設定も保存されません。");
  switch (Registry::FileStatus()) {
    case InputFileStatus::Read:
    case InputFileStatus::Missing:
      return {};
    case InputFileStatus::NotAFile:
      return QStringLiteral("設定ファイル「%1」は通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"
                            "設定ファイルとして使えません。")
                 .arg(file) +
             after + QStringLiteral("\nこの名前のものを別の場所に移すか、設定ファイルの場所を変えてください。");
    case InputFileStatus::TooLarge:
      return QStringLiteral("設定ファイル「%1」は大きすぎるため読み込めません（%2 MB を超えています）。")
                 .arg(file)
                 .arg(Registry::kLargestFile >> 20) +
             after + QStringLiteral("\nファイルの中身を確かめてください。");
    case InputFileStatus::Unreadable:
      return QStringLiteral("設定ファイル「%1」を読めません。").arg(file) + after +
             QStringLiteral("\nファイルの読み取り権限を確かめてください。");
  }
  return {};
}

namespace {

// Why the write just made failed.
QString Cause() {
  QString cause;
  // The order matters: a stalled writer is named first, then a file that cannot be taken at all.
  // Only when neither applies does the system error of the last write explain the failure.
  if (Registry::Stalled()) {
    cause = QStringLiteral("設定ファイル「%1」には、別のプログラム（もう一つの Korvastel など）が\n"
                           "書き込みの途中のまま止まっています。\n"
                           "止まっているプログラムを再開するか終了してから、もう一度変更してください。")
                .arg(File());
  } else if (const QString unusable = NotUsable(); !unusable.isEmpty()) {
    cause = unusable;
  } else {
    // Reached when NotUsable returned an empty text, meaning the file was read or is not there
    // yet.
    cause = WriteFailure(Registry::LastWriteError());
  }
  return cause;
}

}  // namespace

QString SettingNotChanged(const QString& setting) {
  return QStringLiteral("「%1」の設定を保存できなかったため、変更していません。\n").arg(setting) + Cause();
}

QString SendNotMade() {
  return QStringLiteral("送信の方式を設定ファイルに保存できなかったため、送信しませんでした。\n") + Cause();
}

}  // namespace RegistryMessages
