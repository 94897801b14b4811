#pragma once
// Two small windows for drags between a window under test and the rest of
// the desktop, both standing at the screen's bottom-right corner, clear of
// the windows under test (the source at the very corner, the target just
// left of it).
//
// CTestDragSource hands records or files out by a drag, as another of the
// suite's windows or the desktop's file manager does: a press on it and a
// move with the button held start the drag (DoDragDrop) of what it was
// given. Window tests drag from it onto the window they check with the
// user's-way pointer, so a drop reaches the target only where the window
// system would deliver it.
//
// CTestDropTarget takes whatever is dropped on it, as a copy, as another
// program would: it keeps the records' ids and the files' bytes at the
// moment of the drop (a drag's files are the target's to read then).
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMDropTarget.h"
#include "SelectTips.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvtest {

class CTestDragSource : public QWidget {
 public:
  CTestDragSource() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("drag source"));
    resize(40, 40);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.right() - width() + 1, screen.bottom() - height() + 1);
  }

  // What the drag offers: records of database db (kind 4, or 6 with files).
  void OfferRecords(int32_t db, const std::vector<uint32_t>& ids) {
    m_db = db;
    m_ids = ids;
  }
  // Files in folder (names as plain base names), alone or beside the records.
  void OfferFiles(const std::string& folder, const std::vector<std::string>& names) {
    m_folder = folder;
    m_names = names;
  }
  // Shows the source; false when it could not be put on the screen.
  bool Open() {
    show();
    raise();
    return QTest::qWaitForWindowExposed(this);
  }
  QPoint Middle() const { return rect().center(); }

  // How the last drag ended, as DoDragDrop answered.
  int32_t lastResult = 0;
  uint32_t lastEffect = 0;
  int drags = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    m_press = e->position().toPoint();
    m_armed = e->button() == Qt::LeftButton;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!m_armed || !(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - m_press).manhattanLength() < QApplication::startDragDistance()) return;
    m_armed = false;
    auto* data = new CPIMDataObject;
    const bool files = !m_names.empty() && data->FilesToIDataObject(this, m_folder, m_names);
    if (!m_ids.empty()) {
      CPIMDropData drop;
      drop.m_dwFlags = files ? PIMDROP_TIPS | PIMDROP_FILES : PIMDROP_TIPS;
      drop.m_lDBID = m_db;
      CSelectTips tips;
      for (uint32_t id : m_ids) tips.Add(id);
      drop.SetTips(tips);
      drop.m_lCopied = -1;
      data->SetData(drop);
    }
    CPIMDropSource source;
    ++drags;
    lastResult = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &lastEffect, this);
  }
  void mouseReleaseEvent(QMouseEvent*) override { m_armed = false; }

 private:
  int32_t m_db = 0;
  std::vector<uint32_t> m_ids;
  std::string m_folder;
  std::vector<std::string> m_names;
  QPoint m_press;
  bool m_armed = false;
};

class CTestDropTarget : public QWidget {
 public:
  CTestDropTarget() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("drop target"));
    setAcceptDrops(true);
    resize(40, 40);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.right() - 2 * width() - 9, screen.bottom() - height() + 1);
  }
  bool Open() {
    show();
    raise();
    return QTest::qWaitForWindowExposed(this);
  }
  QPoint Middle() const { return rect().center(); }

  int drops = 0;
  std::vector<uint32_t> lastIds;              // the records of the last drop
  int32_t lastDb = 0;
  std::vector<std::string> lastFiles;         // local paths of its files
  std::vector<std::string> lastFileBytes;     // and what they held then

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override { Take(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { Take(e); }
  void dropEvent(QDropEvent* e) override {
    ++drops;
    lastIds.clear();
    lastDb = 0;
    lastFiles.clear();
    lastFileBytes.clear();
    if (const auto data = CPIMDropTarget::ReadDrop(e->mimeData())) {
      lastDb = data->m_lDBID;
      for (uint32_t id : data->Tips()) lastIds.push_back(id);
    }
    for (const QUrl& url : e->mimeData()->urls()) {
      if (!url.isLocalFile()) continue;
      const std::string path = url.toLocalFile().toStdString();
      std::ifstream in(path, std::ios::binary);
      lastFiles.push_back(path);
      lastFileBytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Take(e);
  }

 private:
  static void Take(QDropEvent* e) {
    if (!(e->possibleActions() & Qt::CopyAction)) {
      e->ignore();
      return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
};

}  // namespace korvtest
