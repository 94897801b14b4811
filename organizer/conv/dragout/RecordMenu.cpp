#include "RecordMenu.h"

#include "CodePage.h"
#include "NestedLoopScope.h"
#include "SendToIcons.h"
#include "SendToTargets.h"
#include "ShellFileMenu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <cctype>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

CRecordMenu BuildRecordMenu(const std::vector<std::string>& shellItems, const std::vector<CDesktopEntry>& targets,
                            const CRecordMenuCommands& commands) {
  CRecordMenu menu;
  for (size_t i = 0; i < shellItems.size(); ++i) {
    const std::string& text = shellItems[i];
    if (i == 0) {
      menu.items.push_back({commands.open, "開く(&O)"});
    } else if (text == "送る(&N)" || text == "送る(&T)") {
      if (!menu.sendTo.empty()) continue;  // one pop-up is enough
      UINT id = kFirstSendToId;
      for (size_t t = 0; t < targets.size(); ++t) {
        if (SameIgnoringCase(targets[t].name, "ﾌﾞﾘｰﾌｹｰｽ")) continue;
        menu.sendTo.push_back({id++, targets[t].name, targets[t].icon, t});
      }
      if (!menu.sendTo.empty()) menu.items.push_back({0, text});
    } else if (text == "ｺﾋﾟｰ(&C)" || text == "コピー(&C)") {
      menu.items.push_back({commands.duplicate, text});
    } else if (text == "削除(&D)") {
      menu.items.push_back({commands.remove, "削除\tDel"});
    }
  }
  return menu;
}

CRecordMenuChoice ShowRecordMenu(QWidget* owner, const QPoint& at, const std::string& file,
                                 const CRecordMenuCommands& commands) {
  CRecordMenuChoice choice;
  const std::vector<CDesktopEntry> targets = ListSendToTargets();
  const CRecordMenu built = BuildRecordMenu(ShellFileMenuItems(), targets, commands);
  if (built.items.empty()) return choice;

  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(owner);
  QMenu menu(owner);
  for (const CRecordMenuItem& item : built.items) {
    if (item.command != 0) {
      menu.addAction(QString::fromStdString(item.text))->setData(item.command);
      continue;
    }
    QMenu* sendTo = menu.addMenu(QString::fromStdString(item.text));
    // A menu draws its icons at the style's small size.
    const int side = qRound(sendTo->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, sendTo) *
                            sendTo->devicePixelRatioF());
    // Kept between menus by the window (a menu without one keeps them for
    // itself): a path is decoded within an icon's bound at the size the
    // menu shows it, once for as long as its file stays as it is.
    CSendToIcons own;
    CSendToIcons& icons = owner ? SendToIconsOf(owner) : own;
    for (const CRecordSendToItem& target : built.sendTo) {
      const QIcon shown = icons.IconOf(target.icon, side);
      sendTo->addAction(shown, QString::fromStdString(target.name))->setData(target.id);
    }
  }
  choice.shown = true;
  const QAction* chosen = menu.exec(at);
  // A window that is closing acts on no choice made in it.
  if (!chosen || loop.CloseWaiting()) return choice;
  const UINT id = chosen->data().toUInt();
  const auto target = std::find_if(built.sendTo.begin(), built.sendTo.end(),
                                   [id](const CRecordSendToItem& item) { return item.id == id; });
  if (target == built.sendTo.end()) {
    choice.command = id;
  } else if (!StartSendToTarget(targets[target->target], file)) {
    choice.failure = Utf8ToCp932("「" + target->name + "」に送れませんでした。\n"
                                 "送るの設定が正しくないか、プログラムを起動できません。");
  }
  return choice;
}
