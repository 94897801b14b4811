#include "HostOrganizer.h"

#include "Truvel.h"
#include "TruvelCommWnd.h"

#include "ULDAObj.h"

CHostOrganizer::CHostOrganizer(Reporter reporter) : m_report(std::move(reporter)) {}

CHostOrganizer::~CHostOrganizer() {
  // The link's end waits for the engine only a few seconds (with the wait
  // box past a moment): a stopped engine does not keep the suite from
  // closing, its line is let go.
  if (m_window) {
    if (m_open) CloseTruvel(&m_window);
    if (TerminateTruvel(&m_window) != 0) Drop();
  }
  if (m_database) m_database->End();
}

void CHostOrganizer::Drop() {
  delete m_window;
  m_window = nullptr;
  m_open = false;
}

bool CHostOrganizer::Connect(int32_t databaseId) {
  if (!m_database) {
    m_database = std::make_unique<CULDAObj>();
    if (!m_database->Init(nullptr)) {
      m_database.reset();
      m_report("携帯端末への送信に使うデータベースを開けません。");
      return false;
    }
  }
  // A link whose engine has gone since (it ends by itself after a while
  // without a link, or was stopped) is let go: this send links afresh to
  // the engine running now. A link still at work (this send was asked for
  // from inside another exchange's wait or box) stays: that exchange runs
  // in it, and refuses this send in words.
  if (m_window && !m_window->IsLinked() && !m_window->InUse()) Drop();
  if (!m_window) {
    const int result = InitTruvel(nullptr, m_database.get(), &m_window);
    if (result != 0) {
      Drop();
      // The user stopped the wait for the engine: nothing was sent, and
      // nothing is to be said.
      if (result == CSydLinkWnd::kErrCancelled) return false;
      m_report(result == CSydLinkWnd::kErrNoEngine
                   ? "同期エンジン（syndrel）が見つかりません。同期エンジンを起動してから送信してください。"
                   : "同期エンジン（syndrel）との接続に失敗しました。(code = " + std::to_string(result) + ")");
      return false;
    }
  }
  // Where received records go is set before the line opens: the organizer
  // may send as soon as it is open (a receive under way keeps its own).
  if (!m_window->InUse()) SetReceiveDB(&m_window, databaseId);
  if (!m_open) {
    const int result = OpenTruvel(&m_window);
    if (result != 0) {
      Drop();
      if (result == CSydLinkWnd::kErrCancelled) return false;
      m_report("携帯端末への回線を開けませんでした。通信設定を確認してください。(code = " + std::to_string(result) +
               ")");
      return false;
    }
    m_open = true;
  }
  return true;
}

int32_t CHostOrganizer::Send(int32_t databaseId, CSelectTips* ids, int hideSecret) {
  if (!Connect(databaseId)) return 0;
  const int result = SendTruvel(&m_window, databaseId, ids, hideSecret);
  // A failed request, or a line the engine closed meanwhile: start afresh
  // at the next send (once no exchange runs in the link any more).
  if ((result == CSydLinkWnd::kErrFailed || result == CSydLinkWnd::kErrNoEngine || !m_window->IsLinked()) &&
      !m_window->InUse())
    Drop();
  return result;
}
