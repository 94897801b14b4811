/*
 * Gives each window kind its Japanese title and decides which kinds the host offers by itself. The
 * two switches are independent, so a new kind has to be considered in both.
 */
#include "WindowTitles.h"

#include "HostIds.h"

#include <QString>

QString WindowKindTitle(int32_t kind) {
  switch (kind) {
    case WindowKind_OneDay: return QStringLiteral("１日スケジュール");
    case WindowKind_Planning: return QStringLiteral("プラン");
    case WindowKind_Board: return QStringLiteral("情報ボード");
    case WindowKind_Calendar: return QStringLiteral("カレンダー");
    case WindowKind_ScheduleEntry: return QStringLiteral("スケジュール（１件）");
    case WindowKind_ScheduleList: return QStringLiteral("スケジュール一覧");
    case WindowKind_ActionItem: return QStringLiteral("アクションリスト（１件）");
    case WindowKind_ActionList: return QStringLiteral("アクションリスト");
    case WindowKind_AddressCard: return QStringLiteral("アドレス");
    case WindowKind_AddressList: return QStringLiteral("アドレス帳");
    case WindowKind_Memo: return QStringLiteral("メモ（１件）");
    case WindowKind_MemoList: return QStringLiteral("メモ一覧");
    case WindowKind_Cabinet: return QStringLiteral("ファイルキャビネット");
    case WindowKind_FileBoxList: return QStringLiteral("ファイルボックスリスト");
    case WindowKind_DocumentList: return QStringLiteral("ドキュメント一覧");
    case WindowKind_Search: return QStringLiteral("検索");
    case WindowKind_Launcher: return QStringLiteral("ランチャー");
    case WindowKind_DupCheck: return QStringLiteral("重複チェック");
    case WindowKind_Plan: return QStringLiteral("プラン（１件）");
    case WindowKind_PlanList: return QStringLiteral("プランリスト");
    case WindowKind_Milestone: return QStringLiteral("マイルストーン");
    case WindowKind_DetailPlan: return QStringLiteral("詳細プラン");
    case WindowKind_Alarm: return QStringLiteral("アラーム");
    // A null QString, for which isEmpty() is true, lets a caller tell an unknown kind from a
    // titled one.
    default: return QString();
  }
}

bool IsListedKind(int32_t kind) {
  switch (kind) {
    // These kinds still have titles above, so a message can name them: WindowKind_Plan gives
    // プラン（１件） there and false here.
    case WindowKind_Plan: case WindowKind_PlanList: case WindowKind_Milestone:
    case WindowKind_DetailPlan: case WindowKind_Alarm:
    // A file-box list needs its box: it opens from the search, the cabinet
    // and the organizer's received records, never on its own.
    case WindowKind_FileBoxList:
      return false;
    default:
      // Kinds not named above count as listed, even a number WindowKindTitle has no title for. A
      // new kind that cannot open on its own must be added to the cases above.
      return true;
  }
}
