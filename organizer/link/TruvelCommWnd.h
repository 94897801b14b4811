#pragma once
// CTruvelCommWnd: the comm window the host creates through InitTruvel. It
// speaks to the engine as a CSydLinkWnd and adds the exchanges:
//
// Send: RID_PROXYIN (answer 2 refuses, result 0) and RID_SETDBPROTECT 0;
// the records are converted line by line into the conversion buffer with
// the send preparation dialog (cancel: -8; a failing line: -2 with its
// message); the user confirms; on the ASK line the control 103 tells the
// protocol; the whole buffer goes as one data block; RID_SETDBPROTECT 1 and
// RID_PROXYOUT close the bracket. Data from the organizer that comes while
// a send runs is held and taken after it. A send asked for while an
// exchange is open is refused in words, in a box that keeps only the
// asking window from input (the open exchange's box stays usable). 中断
// in the sending box stops the send where it is: the control step or the
// data block is aborted (the box says so while the abort waits), no block
// goes after a stopped control step, and the user is told whether the
// organizer has the data, may have it (the engine did not answer the
// abort: the line is dropped), or has not.
//
// Receive: an exchange begins with the first chunk that finds the
// conversion buffer empty (RID_PROXYIN, RID_SETDBPROTECT 0, the receiving
// dialog) and ends with the chunk whose last byte is 0x1A: the text is
// registered line by line, the new records are put into the receive-result
// box (FUKURO_RECEIVE) ten at a time, the change notices start and MsgId[48] tells
// the UI library what arrived; RID_SETDBPROTECT 1 and RID_PROXYOUT follow.
// 中断 in the receiving dialog drops the text held and aborts the rest of
// it: until the engine answers the abort, the chunks that come are that
// text's and are dropped unread; then the bracket closes. An engine that
// does not answer loses its line, and the user is told. A registration that
// stops at a record says which and why, and the records stored before it
// are announced like those of a whole receive; one stopped with 中止 says
// how many stayed. A line that breaks while text is being received ends the
// exchange, and says so.
//
// A chunk that begins with "SYSTEM PCLINK INIT" asks for an organizer
// link-up (TruvelLinkUp.h): while it runs the link-up flag is 1, engine
// replies go to the run, and the libraries it loaded send their command
// lines to this window ("SYNCCOMM_ORVASK_PCLINK", "SYNCCOMM_TAVIRO_PCLINK",
// "SYNCCOMM_MEMFREE").
#include "SydLinkWnd.h"

#include <QPointer>

#include <memory>
#include <vector>

class CULDAObj;
class CSelectTips;
class CTruvelConverter;
class CTruvelLinkUp;
#include "TruvelProgressDialog.h"

class CTruvelCommWnd : public CSydLinkWnd {
  Q_OBJECT
 public:
  CTruvelCommWnd(QWidget* owner, CULDAObj* database);
  ~CTruvelCommWnd() override;

  // Builds the connection string from the settings and opens the line.
  int OpenLine();
  int SendRecords(long databaseId, CSelectTips* ids, int flag);
  void SetReceiveDB(long databaseId) { m_receiveDb = databaseId; }

  static constexpr int kErrNothingToSend = -17;
  static constexpr int kErrLocked = -11;
  // A write of the received records into the database did not land.
  static constexpr int kErrDatabase = -3;
  // The conversion's answers for a received text without its end mark and
  // for one with a broken box header.
  static constexpr int kErrNoEndMark = -7;
  static constexpr int kErrBrokenHeader = -2;
  static constexpr int kErrPartner = -16;
  static constexpr int kErrLogin = -6;

  // The receiving dialog shown now, or null.
  CTruvelProgressDialog* ReceivingDialog() const { return m_receiving; }
  CTruvelConverter* Converter() const { return m_conv.get(); }
  // The link-up run (its state, for tests).
  CTruvelLinkUp* LinkUpRun() const { return m_run; }
  // Data replies held while a send runs (for tests).
  size_t HeldData() const { return m_heldData.size(); }
  // Whether a call of this window is under way (a send, or one of its
  // messages being handled, with the waits and boxes inside them): whoever
  // owns the window lets it be until then, even with its line gone.
  bool InUse() const { return m_inUse > 0; }

 protected:
  int ReplyDispatch(uint32_t wParam, uint32_t lParam) override;
  int ReceiveStep(uint32_t lParam) override;
  int OtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* goOn) override;
  void OnLineBroken() override;
  bool event(QEvent* e) override;

 private:
  int SendBracketed(long databaseId, CSelectTips& ids, int flag);
  int Convert(long databaseId, CSelectTips& ids, int flag);
  int Register();
  int SendBuffer();
  // The user's 中断 of a receive: the rest of the text is aborted.
  void CancelReceiving();
  // The text being received is given up: the engine is asked to stop the
  // rest of it (unless its last chunk came), what came is dropped and the
  // receive ends. The abort's result (0 when none was asked).
  int DropReceiving(bool lastCame);
  // The receive ends: its dialog closed, the text dropped, the bracket
  // closed.
  void EndReceiving(CTruvelProgressDialog* dialog);
  // One look at the queue during a conversion loop; true when the
  // conversion dialog's cancel came.
  bool PumpOnce();
  LRESULT Bracket(UINT message, WPARAM wParam);
  void PostReceived(WPARAM wParam, LPARAM lParam);
  int WindowKindOf(long id);
  // The run reaches the engine link and the database through the window.
  friend class CTruvelLinkUp;

  CULDAObj* m_database;
  long m_receiveDb = 0;
  int m_linkUp = 0;
  std::unique_ptr<CTruvelConverter> m_conv;
  QPointer<CTruvelProgressDialog> m_receiving;
  CTruvelLinkUp* m_run;  // a child of this window
  bool m_pumping = false;
  bool m_convCancel = false;
  bool m_sendRunning = false;
  bool m_sendBoxUp = false;    // the sending box is shown: its 中断 is taken
  bool m_sendStopped = false;  // ... and was pressed
  int m_sendAbort = 0;         // the abort's result
  bool m_dropping = false;     // a stopped text's chunks are dropped
  int m_inUse = 0;             // calls of this window under way
  std::vector<uint32_t> m_heldData;  // data replies that came during a send
};
