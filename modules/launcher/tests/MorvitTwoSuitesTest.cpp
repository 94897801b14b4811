// Two suites on one data folder, each with its launcher open: what each
// changes in its settings dialog (driven by the menu and presses) reaches
// APPDATA.DAT beside what the other saved, and each window shows the list
// it wrote. Programs come both from the file and from the desktop's
// application entries (which the file need not hold yet).
#include "AppListCodec.h"
#include "AppSettingsDlg.h"
#include "MorvitIds.h"
#include "MorvitTestHost.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QLineEdit>

#include <algorithm>
#include <map>
#include <utility>

namespace morvittest {
namespace {

const std::string kObconf = "Openbox Configuration Manager";

void PressButton(QWidget* dialog, const char* text) {
  QPushButton* b = Button(dialog, QString::fromUtf8(text));
  ASSERT_NE(b, nullptr) << text;
  QString why;
  EXPECT_TRUE(userway::Click(b, b->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
}

void ClickItem(QTreeWidget* tree, const std::string& name) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    if (item->text(0).toStdString() != name) continue;
    tree->scrollToItem(item);
    QString why;
    EXPECT_TRUE(userway::Click(tree->viewport(), tree->visualItemRect(item).center(), Qt::LeftButton, {}, &why))
        << why.toStdString();
    return;
  }
  ADD_FAILURE() << name << " is not listed";
}

// A change made in the settings dialog, then OK.
using Change = std::function<void(CAppSettingsDlg*)>;

Change Exclude(const std::string& name) {
  return [name](CAppSettingsDlg* d) {
    ClickItem(d->RegisteredList(), name);
    PressButton(d, "除外 >>");
  };
}
Change Register(const std::string& name) {
  return [name](CAppSettingsDlg* d) {
    ClickItem(d->ExcludedList(), name);
    PressButton(d, "<< 登録");
  };
}
Change Rename(const std::string& name, const std::string& to) {
  return [name, to](CAppSettingsDlg* d) {
    QTreeWidget* list = d->RegisteredList();
    ClickItem(list, name);
    PressButton(d, "名前の変更");
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QString why;
    ASSERT_TRUE(userway::TypeText(d, QString::fromStdString(to), &why)) << why.toStdString();
    ASSERT_TRUE(userway::PressKeys(d, QKeySequence(Qt::Key_Return), &why)) << why.toStdString();
    EXPECT_TRUE(WaitFor([&] {
      const Names items = Items(list);
      return std::find(items.begin(), items.end(), to) != items.end();
    }));
  };
}
// Adds the program at path through the dialog's file dialog.
Change Add(const std::string& path) {
  return [path](CAppSettingsDlg* d) {
    const AppFileChooser old = SetAppFileChooser([path](QWidget*) { return QString::fromStdString(path); });
    PressButton(d, "追加");
    SetAppFileChooser(old);
  };
}

class MorvitTwoSuites : public MorvitWindow {
 protected:
  void SetUp() override {
    MorvitWindow::SetUp();
    m_obconf = DesktopProgram("obconf", kObconf);
    m_vim = DesktopProgram("vim", "Vim");
  }
  // A program of the desktop's application entries, under name.
  static std::string DesktopProgram(const std::string& file, const std::string& name) {
    WriteFile(Under("sys/applications/" + file + ".desktop"),
              "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + file + " %F\nMimeType=text/plain;\n");
    return MakeProgram(Under("bin/" + file));
  }
  // The settings of v opened from its menu, change made, then OK.
  void InSettings(CMorvitListView* v, const Change& change) {
    bool ran = false;
    korvtest::WhenModal<CAppSettingsDlg>([&](CAppSettingsDlg* d) {
      change(d);
      PressButton(d, "OK");
      ran = true;
    });
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdSettings, &why)) << why.toStdString();
    EXPECT_TRUE(ran);
  }
  // What the settings of v list as excluded (then cancelled).
  Names ExcludedShown(CMorvitListView* v) {
    Names shown;
    korvtest::WhenModal<CAppSettingsDlg>([&](CAppSettingsDlg* d) {
      shown = Items(d->ExcludedList());
      PressButton(d, "ｷｬﾝｾﾙ");
    });
    QString why;
    EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdSettings, &why)) << why.toStdString();
    return shown;
  }
  static std::string Line(const std::string& name, const std::string& path, int state) {
    return "\"" + Utf8ToCp932(name) + "\",\"" + path + "\",\"\",\"\",\"0\",\"" + std::to_string(state) + "\"";
  }
  static std::string File(const std::vector<std::string>& lines) {
    std::string bytes(kAppListHeader);
    for (const std::string& line : lines) bytes += "\r\n" + line;
    return bytes;
  }

  std::string m_obconf, m_vim;
};

// Both windows open over the desktop's two programs, none of them in the
// file yet. Suite A excludes Openbox and saves; suite B then excludes Vim
// in its dialog and saves. B's dialog works from B's lists as its window
// read them, before A's save, whether it was opened before A's OK or after:
// B's save must write its exclusion onto A's, and neither window may write
// its old list again afterwards. DELDATA.DAT is the user's: only read.
TEST_F(MorvitTwoSuites, EachSuitesExclusionOfADesktopProgramStands) {
  const std::string forbidden = DesktopProgram("forbid", "Forbidden");
  const std::string delData = korvtest::DataDir() + "/DELDATA.DAT";
  WriteFile(delData, "forbid\r\n");
  CMorvitListView* a = Open();
  CMorvitListView* b = Open();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Rows(a), (Names{kObconf, "Vim"}));
  EXPECT_EQ(Rows(b), (Names{kObconf, "Vim"}));

  InSettings(a, Exclude(kObconf));
  EXPECT_EQ(Rows(a), Names{"Vim"});
  InSettings(b, Exclude("Vim"));
  const std::string both = File({Line(kObconf, m_obconf, 1), Line("Vim", m_vim, 1)});
  EXPECT_EQ(testbytes::ReadBytes(AppData()), both);
  EXPECT_EQ(Rows(b), Names{});
  EXPECT_EQ(ExcludedShown(b), (Names{kObconf, "Vim"}));
  EXPECT_TRUE(m_boxes.empty());

  // A's next save writes onto B's exclusion and shows it.
  InSettings(a, Register(kObconf));
  EXPECT_EQ(Rows(a), Names{kObconf});
  EXPECT_EQ(ExcludedShown(a), Names{"Vim"});
  const std::string last = File({Line(kObconf, m_obconf, 0), Line("Vim", m_vim, 1)});
  EXPECT_EQ(testbytes::ReadBytes(AppData()), last);
  // Closing writes nothing from either window's older list.
  QString why;
  for (CMorvitListView* v : {a, b})
    ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::ControlModifier | Qt::Key_W), &why)) << why.toStdString();
  EXPECT_EQ(m_log.closed, 2);
  EXPECT_EQ(testbytes::ReadBytes(AppData()), last);
  EXPECT_EQ(testbytes::ReadBytes(delData), "forbid\r\n");
  EXPECT_TRUE(m_boxes.empty());
}

// Suite A's change saved, then suite B's, both windows opened before
// either: each kind of change against another of the other's, and the
// same entry changed both ways. The file starts with alpha (registered)
// and beta (excluded); Openbox and Vim come from the desktop's entries.
// Where both changed one entry each its own way, A's (saved first)
// stands, B is told in words and shows A's.
TEST_F(MorvitTwoSuites, EachKindOfChangeStandsBesideTheOthersAndAClashIsTold) {
  const std::string alpha = MakeProgram(Under("bin/alpha")), beta = MakeProgram(Under("bin/beta"));
  const std::string carol = MakeProgram(Under("tools/carol")), dave = MakeProgram(Under("tools/dave"));
  using Lines = std::vector<std::pair<std::string, int>>;  // name, state, in the file's order
  const std::map<std::string, std::string> paths = {
      {"alpha", alpha}, {"Alpha2", alpha}, {"beta", beta}, {kObconf, m_obconf}, {"Vim", m_vim}, {"Editor", m_vim},
      {"ViA", m_vim},   {"carol", carol},  {"dave", dave}};
  const std::string told =
      "ほかのランチャーが先に変更していたため、次のアプリケーションへの変更は保存していません。"
      "先に保存された内容を表示します。\n\n";
  struct Case {
    const char* what;
    Change a, b;
    Lines file;
    Names shownByB;
    std::string toldB;  // empty: no box
  } cases[] = {
      {"A excludes a desktop program, B renames one of the file", Exclude("Vim"), Rename("alpha", "Alpha2"),
       {{"Alpha2", 0}, {kObconf, 0}, {"beta", 1}, {"Vim", 1}}, {"Alpha2", kObconf}, ""},
      {"A registers again, B excludes", Register("beta"), Exclude(kObconf),
       {{"alpha", 0}, {"beta", 0}, {"Vim", 0}, {kObconf, 1}}, {"alpha", "beta", "Vim"}, ""},
      {"A renames a desktop program, B adds one", Rename("Vim", "Editor"), Add(carol),
       {{"alpha", 0}, {"carol", 0}, {"Editor", 0}, {kObconf, 0}, {"beta", 1}},
       {"alpha", "carol", "Editor", kObconf}, ""},
      {"each adds one", Add(carol), Add(dave),
       {{"alpha", 0}, {"carol", 0}, {"dave", 0}, {kObconf, 0}, {"Vim", 0}, {"beta", 1}},
       {"alpha", "carol", "dave", kObconf, "Vim"}, ""},
      {"A excludes what B renames", Exclude("alpha"), Rename("alpha", "Alpha2"),
       {{kObconf, 0}, {"Vim", 0}, {"Alpha2", 1}, {"beta", 1}}, {kObconf, "Vim"}, ""},
      {"both exclude one", Exclude("Vim"), Exclude("Vim"), {{"alpha", 0}, {kObconf, 0}, {"beta", 1}, {"Vim", 1}},
       {"alpha", kObconf}, ""},
      {"both add one", Add(carol), Add(carol), {{"alpha", 0}, {"carol", 0}, {kObconf, 0}, {"Vim", 0}, {"beta", 1}},
       {"alpha", "carol", kObconf, "Vim"}, ""},
      {"both rename one, each its own way", Rename("Vim", "ViA"), Rename("Vim", "ViB"),
       {{"alpha", 0}, {kObconf, 0}, {"ViA", 0}, {"beta", 1}}, {"alpha", kObconf, "ViA"}, told + "ViB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seed({CAppEntry{kAppRegistered, 0, "alpha", "", alpha, ""}, CAppEntry{kAppExcluded, 0, "beta", "", beta, ""}});
    m_boxes.clear();
    CMorvitListView* a = Open();
    CMorvitListView* b = Open();
    ASSERT_TRUE(a && b);
    InSettings(a, c.a);
    InSettings(b, c.b);
    std::vector<std::string> lines;
    for (const auto& [name, state] : c.file) lines.push_back(Line(name, paths.at(name), state));
    const std::string expected = File(lines);
    EXPECT_EQ(testbytes::ReadBytes(AppData()), expected);
    EXPECT_EQ(Rows(b), c.shownByB);
    if (c.toldB.empty()) {
      EXPECT_TRUE(m_boxes.empty());
    } else {
      ASSERT_EQ(m_boxes.size(), 1u);
      EXPECT_EQ(m_boxes[0].text, c.toldB);
    }
    QString why;
    for (CMorvitListView* v : {a, b})
      ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::ControlModifier | Qt::Key_W), &why))
          << why.toStdString();
    EXPECT_EQ(testbytes::ReadBytes(AppData()), expected);
  }
}

}  // namespace
}  // namespace morvittest
