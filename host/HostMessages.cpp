/*
 * Turns failures of the host's start, its databases, the settings file and the organizer's backup
 * into Japanese text that says what went wrong and what the user can do. The builders only return
 * text; ShowHostBox is the one step that shows it. Most database messages put their own sentence
 * first and take the cause from StatusCause, while OrganizerRunNotDone picks its cause from the
 * result and asks BackupWriteCause when the file could not be written. Paths are fetched anew for
 * each message and nothing is kept between calls.
 */
#include "HostMessages.h"

#include "DataRoot.h"
#include "EngineStatus.h"
#include "KitStatus.h"
#include "OwnFileWords.h"
#include "Registry.h"
#include "Truvel.h"
#include "VAVARaraze.h"

#include "CodePage.h"

#include <cerrno>

namespace {

QString DataFolder() { return QString::fromStdString(SuiteDataFolder()); }

// Why a backup file could not be written in folder, from the system's error,
// and what the user can do about it.
QString BackupWriteCause(int error, const QString& folder) {
  // Tested before the error number: with no folder there is nothing to quote in the sentences
  // below, and the missing setting is the cause to tell.
  if (folder.isEmpty())
    return QStringLiteral("データフォルダが設定されていないため、全データ保存ファイルの保存先がありません。");
  switch (error) {
    case ENOSPC:
    // A used-up quota is told like a full disk, since deleting files helps in both cases.
    case EDQUOT:
      return QStringLiteral("保存先「%1」のディスクに空きがありません。\n"
                            "不要なファイルを削除して空き容量を増やしてから、もう一度お試しください。")
          .arg(folder);
    case EACCES:
    case EPERM:
      return QStringLiteral("保存先のフォルダ「%1」に書き込む権限がありません。\n"
                            "フォルダの書き込み権限を確かめてください。")
          .arg(folder);
    case EROFS:
      return QStringLiteral("保存先のフォルダ「%1」は読み取り専用のディスクにあるため、書き込めません。").arg(folder);
    // The missing part is taken to be the data folder above the save folder, so the text asks
    // about that one, and about a removable disk that may be unplugged.
    case ENOENT:
      return QStringLiteral("保存先のフォルダ「%1」を作れません。データフォルダが見つかりません。\n"
                            "データフォルダがあるか（取り外せるディスクなら、つながっているか）確かめてください。")
          .arg(folder);
    case ENOTDIR:
      return QStringLiteral("保存先「%1」がフォルダではありません（同じ名前のファイルがあります）。\n"
                            "そのファイルを別の場所に移すか名前を変えてから、もう一度お試しください。")
          .arg(folder);
    default:
      // The number is shown because no advice fits it exactly: error 5 ends up as 「システムのエラー番号 5」.
      // With a folder given, an error left at 0 also comes here.
      return QStringLiteral("保存先のフォルダ「%1」にファイルを書き込めませんでした（システムのエラー番号 %2）。\n"
                            "ディスクの空き容量と、フォルダの書き込み権限を確かめてください。")
          .arg(folder)
          .arg(error);
  }
}

}  // namespace

namespace HostMessages {

// Engine and kit codes share this one switch, so their values must stay distinct. There is no
// wording for success: call it only with a failure. The text has no line break at its end, so a
// caller that adds a sentence brings its own.
QString StatusCause(int32_t status) {
  switch (status) {
    case ENGERR_BUSY:
      return QStringLiteral("ほかのプログラムがデータベースを使用中です。"
                            "そのプログラムを終了してから、もう一度お試しください。");
    case ENGERR_IO:
      return QStringLiteral("データフォルダ「%1」に書き込めませんでした。"
                            "ディスクの空き容量と、フォルダの書き込み権限を確かめてください。")
          .arg(DataFolder());
    case ENGERR_CORRUPT:
      return QStringLiteral("データベースのファイルが壊れているか、Korvastel のものではありません。"
                            "データフォルダ「%1」の中身を確かめ、バックアップがあれば復元してください。")
          .arg(DataFolder());
    case ENGERR_NODB:
      return QStringLiteral("データベースが見つかりません。ほかのデータベースを選んでください。");
    case ENGERR_NAME:
      return QStringLiteral("データベースの名前が受け付けられませんでした。");
    // One sentence names both memory and the settings file, because the status does not tell them
    // apart.
    case KITERR_MEMORY:
      return QStringLiteral("メモリか設定ファイルの読み書きに失敗しました。"
                            "ほかのアプリケーションを終了してから、もう一度お試しください。");
    default:
      return QStringLiteral("予期しないエラーが起きました（エラー番号 %1）。"
                            "もう一度お試しください。続くときはエラー番号をお知らせください。")
          .arg(status);
  }
}

QString EngineNotStarted() {
  return QStringLiteral("データベースエンジンを起動できません。データベースは使えません。\n"
                        "データフォルダ「%1」が作れるか、書き込めるかを確かめてから、"
                        "もう一度起動してください。")
      .arg(DataFolder());
}

QString CatalogueBusy(const QString& path) {
  return QStringLiteral("データベースを使えません。\n"
                        "ほかのプログラムがデータベースの一覧のファイル「%1」を使っています。"
                        "そのプログラムを終了してから、もう一度起動してください。")
      .arg(path);
}

QString DatabaseNotCreated(int32_t status) {
  return QStringLiteral("最初のデータベースを作れませんでした。\n") + StatusCause(status);
}

QString DatabaseNotOpened(const QString& name, int32_t status) {
  // arg works on the first literal alone, before the cause is joined on. The cause can hold the
  // data folder's path, and a "%1" inside that path would otherwise be replaced by the database
  // name.
  return QStringLiteral("データベース「%1」を開けません。\n").arg(name) + StatusCause(status) +
         QStringLiteral("\n「データベースの切り替え...」でほかのデータベースを選ぶこともできます。");
}

QString FirstStartBusy(const QString& lockPath) {
  return QStringLiteral("最初のデータベースを作れませんでした。\n"
                        "ほかのプログラムがファイル「%1」を使っています（ほかの Korvastel が起動の途中で"
                        "止まっていることがあります）。そのプログラムを終了してから、もう一度起動してください。")
      .arg(lockPath);
}

QString FirstStartNoTurn(const QString& lockPath, EOwnCheck why) {
  // The words from OwnCheckWords stand between は and the 。 of this literal, so they have to read
  // as the end of a sentence without a full stop. Both values go into one arg call, which fills
  // the places in a single pass: a "%2" inside lockPath stays as it is.
  return QStringLiteral("最初のデータベースを作れませんでした。\n"
                        "ほかの Korvastel と同時に作らないための順番のファイル「%1」は%2。"
                        "このファイルを削除してから、もう一度起動してください。")
      .arg(lockPath, QString::fromStdString(OwnCheckWords(why, EOwnKind::kFile)));
}

QString DatabaseNotUpgraded(const QString& name, int32_t status) {
  // The text promises that the old form is used for now and that the next start tries again. If
  // the start's handling of a failed upgrade changes, this wording has to change with it.
  return QStringLiteral("データベース「%1」を新しい形式に変換できませんでした。"
                        "今回は前の形式のまま使います（大きなデータベースでは表示が遅くなります）。"
                        "次の起動時にもう一度変換します。\n")
             .arg(name) +
         StatusCause(status);
}

QString DatabasesNotListed(int32_t status) {
  return QStringLiteral("データベースの一覧を読めません。\n") + StatusCause(status);
}

QString RegistryReplaced(const QString& copy) {
  // The text says the old bytes were kept, so copy must name a file that exists by the time this
  // is shown.
  return QStringLiteral("設定ファイル「%1」の中身を読み取れませんでした（壊れているか、設定ファイルではありません）。\n"
                        "新しい設定ファイルに置き換えます。ウィンドウの位置などの設定は初めの状態に戻ります。\n"
                        "元のファイルは「%2」として残してあります。")
      .arg(QString::fromStdString(Registry::FilePath()), copy);
}

QString RegistryBusy() {
  return QStringLiteral("設定ファイル「%1」には別のプログラム（もう一つの Korvastel など）が書き込みの途中のまま止まっていて、"
                        "%2 秒待っても書き込めませんでした。\n"
                        "このまま起動しますが、止まっているプログラムを再開するか終了するまで、"
                        "ウィンドウの位置などの設定は保存されません。")
      .arg(QString::fromStdString(Registry::FilePath()))
      .arg(std::chrono::duration_cast<std::chrono::seconds>(Registry::kWriteLockWait).count());
}

QString RegistryStalled() {
  // Differs from RegistryBusy in not saying that the start goes on, as it is meant for a suite
  // already running.
  return QStringLiteral("設定ファイル「%1」には、別のプログラム（もう一つの Korvastel など）が\n"
                        "書き込みの途中のまま止まっていて、%2 秒待っても書き込めませんでした。\n"
                        "止まっているプログラムを再開するか終了するまで、ウィンドウの位置などの設定は保存されません。")
      .arg(QString::fromStdString(Registry::FilePath()))
      .arg(std::chrono::duration_cast<std::chrono::seconds>(Registry::kWriteLockWait).count());
}

QString RegistryNotWritable() {
  return QStringLiteral("設定ファイル「%1」に書き込めません。ウィンドウの位置などの設定は保存されません。\n"
                        "ファイルとそのフォルダの書き込み権限を確かめてください。")
      .arg(QString::fromStdString(Registry::FilePath()));
}

QString OrganizerRunNotDone(bool restore, int result, int writeError, const QString& folder, uint64_t largest) {
  // A cancel is answered first and returns at once: the user chose it, so it gets neither the
  // "could not" sentence nor a cause, only what became of the files.
  if (result == kBackupCancelled)
    return restore ? QStringLiteral("携帯情報機器に全データを戻すのを中止しました。\n"
                                    "全データ保存ファイルはそのまま残っています。")
                   : QStringLiteral("全データの保存を中止しました。\n"
                                    "全データ保存ファイルは作成していません。\n前に保存したファイルはそのまま残っています。");
  // The message is joined from what, cause and kept. what ends with a line break and kept begins
  // with one, so no cause below may end with its own.
  const QString what = restore ? QStringLiteral("携帯情報機器に全データを戻せませんでした。\n")
                               : QStringLiteral("携帯情報機器の全データを保存できませんでした。\n");
  // Empty for a restore, which writes no backup file, so there is no earlier one to reassure the
  // user about.
  const QString kept = restore ? QString()
                               : QStringLiteral("\n全データ保存ファイルは作成していません。前に保存したファイルはそのまま残っています。");
  QString cause;
  switch (result) {
    case kBackupMemory:
      cause = QStringLiteral("メモリが足りません。\nほかのアプリケーションを終了してから、もう一度お試しください。");
      break;
    case kBackupOutOfForm:
      // The same result points at different data: the chosen file when restoring, what the
      // organizer sent when backing up. Only the second can be helped by checking the model in the
      // settings.
      cause = restore ? QStringLiteral("全データ保存ファイルの中身が、通信設定の機種の形式と合いません"
                                       "（途中で切れているか、ほかの機種のファイルです）。")
                      : QStringLiteral("携帯情報機器から届いたデータが、通信設定の機種の形式と合いません。\n"
                                       "通信設定の機種を確かめてください。");
      break;
    case kBackupFileNotWritten:
      // The one result that uses writeError and folder; for the others they may keep their
      // defaults.
      cause = BackupWriteCause(writeError, folder);
      break;
    case kBackupLineFailed:
      cause = QStringLiteral("携帯情報機器と通信できないか、通信が途中で切れました。\n"
                             "携帯情報機器の電源と接続を確かめてから、もう一度お試しください。");
      break;
    case kBackupTimeLimit:
      cause = QStringLiteral("携帯情報機器から応答がないまま時間切れになりました。\n"
                             "携帯情報機器の電源と接続を確かめてから、もう一度お試しください。");
      break;
    case kBackupNoFile:
      cause = QStringLiteral("選んだ全データ保存ファイルを読めませんでした。\nファイルの読み取り権限を確かめてください。");
      break;
    case kBackupFileTooLarge:
      // Whole megabytes, rounded down: the file refused is larger still.
      cause = QStringLiteral("選んだ全データ保存ファイルは、通信設定の機種の全データとしては大きすぎます（%1 MB を超えています）。\n"
                             "全データ保存ファイルではないファイルが、この名前で置かれていないか確かめてください。")
                  .arg(largest >> 20);
      break;
    case kBackupFileLongerThanItSays:
      cause = QStringLiteral("選んだ全データ保存ファイルは、その先頭に書かれたデータの大きさで入りきる長さを超えています"
                             "（後ろに別のデータが続いているか、全データ保存ファイルではありません）。\n"
                             "全データ保存ファイルではないファイルが、この名前で置かれていないか確かめてください。");
      break;
    // The shift by 20 divides by 1,048,576: a largest of 8,912,896 bytes (8.5 MB) is told as 8 MB,
    // and data over that limit is over 8 MB too. largest has to be passed for this result, or the
    // text would say 0 MB.
    case kBackupTooLarge:
      cause = QStringLiteral("携帯情報機器から届いたデータが、通信設定の機種の全データとしては大きすぎます（%1 MB を超えました）。\n"
                             "携帯情報機器のデータを減らしてから、もう一度お試しください。")
                  .arg(largest >> 20);
      break;
    // Both results get the same words, since installing again is the remedy for either.
    case kBackupNoAdapter:
    case kBackupNoLibrary:
      cause = QStringLiteral("通信アダプタのライブラリが見つからないか、使えません。\n"
                             "Korvastel を入れ直してから、もう一度お試しください。");
      break;
    case kBackupNoFamily:
      cause = QStringLiteral("通信設定の機種は、全データの保存と復元に対応していません。");
      break;
    default:
      cause = QStringLiteral("予期しないエラーが起きました（エラー番号 %1）。"
                             "もう一度お試しください。続くときはエラー番号をお知らせください。")
                  .arg(result);
  }
  return what + cause + kept;
}

QString NoBackupFiles(const QString& folder) {
  // An empty folder is replaced by words saying that none is set, so that nothing is left blank
  // after 保存先.
  return QStringLiteral("戻せる全データ保存ファイルがありません（保存先: %1）。\n"
                        "先に「バックアップ...」で携帯情報機器の全データを保存してください。")
      .arg(folder.isEmpty() ? QStringLiteral("データフォルダが設定されていません") : folder);
}

QString BackupFileGone(const QString& name) {
  return QStringLiteral("全データ保存ファイル「%1」が、保存先のフォルダの中の通常のファイルではなくなっています。"
                        "もう一度「リストア...」からファイルを選んでください。")
      .arg(name);
}

}  // namespace HostMessages

// The builders work in QString and the box takes code page 932, so the conversion is made here for
// both kinds. type reaches the box only for a warning; plain information is shown without it.
void ShowHostBox(QWidget* parent, const QString& text, UINT type) {
  VAVARaraze boxes(parent);
  if (type & MB_ICONEXCLAMATION) {
    boxes.TmpWarnMessageBox(ToCp932(text), type);
  } else {
    boxes.TmpInfoMessageBox(ToCp932(text));
  }
}
