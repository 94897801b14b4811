#pragma once
// CBackupLinkWnd: a full backup of the organizer into one file of the
// suite's folder (ROOTDIR/Backup/<prefix>YYYYMMDDhhmmss[n].buf), or a
// restore of such a file, over an adapter line (CQlaLinkWnd). Each
// organizer family has its own block protocol in a subclass; the run is
// the same for all:
//   backup:  open the line; receive blocks through the family's backup step
//            until it finishes (data complete, file written) or fails; wait
//            for the user to close the dialog; close the line.
//   restore: read the file whole; check it against the family's form as
//            the backup side reads it (a cut or damaged file is refused
//            with -2 before the line opens, the organizer untouched); open
//            the line; repeat the family's send step (after its delay) and
//            answer step until it finishes or fails; wait for the dialog;
//            close the line.
// Every failed write of the backup file is reported to the user and ends
// the run with -2, whatever the family; a missing suite folder is such a
// failure too. A backup file never replaces another: two suites backing up
// in the same second each keep their own file.
//
// Results: 0 finished, -1 memory, -2 a block out of protocol or the file
// not written, -3 line failure, -5, -7, -8, -13 as the adapter window's,
// -11 the restore file missing or unreadable, -15 no family for BupTarget.
#include "QlaLinkWnd.h"

#include <QPointer>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackupDialog.h"

class CBackupLinkWnd : public CQlaLinkWnd {
  Q_OBJECT
 public:
  // The family window for BupTarget, or null when there is none.
  static std::unique_ptr<CBackupLinkWnd> MakeFamily(int bupTarget, QWidget* owner);
  // The letters that begin the names of BupTarget's backup files; empty
  // when there is no such family.
  static std::string FamilyPrefix(int bupTarget);

  int RunBackup();
  int RunRestore(const std::string& path, std::time_t backupTime);

  const std::string& Prefix() const { return m_prefix; }
  // The file the last backup wrote.
  const std::string& WrittenFile() const { return m_written; }
  CBackupDialog* Dialog() const { return m_dialog; }

  // The backup file name in folder for the prefix and moment, with the
  // number n behind the moment when n >= 0.
  static std::string BackupFileName(const std::string& folder, const std::string& prefix, std::time_t when,
                                    int n = -1);
  // Whether data is a whole backup of this family: what its backup run
  // would have taken in, from the first byte to the last.
  virtual bool IsWholeBackup(const std::vector<unsigned char>& data) const = 0;

  // Called when a backup's data is on disk under its temporary name, just
  // before the file takes its own name: where a test lets another suite
  // finish its backup of the same second.
  static void SetBeforeNamingHook(std::function<void()> hook);

 protected:
  CBackupLinkWnd(QWidget* owner, std::string prefix, QString displayName, int delayMs);

  virtual int BackupStep() = 0;
  virtual int RestoreSendStep() = 0;
  virtual int RestoreAnswerStep() { return 0; }

  // One block from the line into m_block (a zero byte behind it).
  int ReceiveBlock();
  // Writes the backup file; false after telling the user why.
  bool WriteBackupFile(const void* data, size_t size, std::time_t when);
  void FinishDialog(std::time_t when);
  // Sends m_data from m_position through the next 0x1A; at the end of the
  // data finishes the dialog with the backup time instead.
  int SendNextItem();

  bool event(QEvent* e) override;

  std::vector<unsigned char> m_block;  // the last block received
  std::vector<unsigned char> m_data;   // assembled (backup) or read (restore)
  size_t m_position = 0;
  std::time_t m_backupTime = 0;
  bool m_finished = false;

 private:
  void ShowDialog(int mode);
  void WaitForDialogClose();
  void EndRun();

  std::string m_prefix;
  QString m_displayName;
  int m_delayMs;
  std::string m_written;
  QPointer<CBackupDialog> m_dialog;
  bool m_waitingClose = false;
  QEventLoop* m_closeLoop = nullptr;
};

// Family CX: the organizer's whole data as one text ending in 0x1A,
// received in blocks and sent back in pieces of 102,400 bytes.
class CBackupLinkCX : public CBackupLinkWnd {
  Q_OBJECT
 public:
  explicit CBackupLinkCX(QWidget* owner);

 protected:
  int BackupStep() override;
  int RestoreSendStep() override;
  bool IsWholeBackup(const std::vector<unsigned char>& data) const override;
};

// Family PX: a header item of six fields (the fourth "S %08xh" gives the
// data size S), then data items "<data>,<four check characters>" each
// ending in a double quote and 0x1A, then the end item of two double quotes
// and 0x1A; every accepted item is answered "OK". A restore sends the file
// item by item and takes one answer after each.
class CBackupLinkPX : public CBackupLinkWnd {
  Q_OBJECT
 public:
  explicit CBackupLinkPX(QWidget* owner);

 protected:
  int BackupStep() override;
  int RestoreSendStep() override;
  int RestoreAnswerStep() override;
  bool IsWholeBackup(const std::vector<unsigned char>& data) const override;

 private:
  int AcceptHeader();
  int AcceptItem();
  int SendOk();

  int m_state = 0;
  size_t m_capacity = 0;  // 2 x S + 70: what the text may hold
};

// Family TX: block-numbered exchange (the adapter's controls 104 and 105
// read and set the block number): a 28-byte "BFH" header as block 1 (the
// body size in its bytes 20 to 22, little-endian; 0x80000 stands for
// 0x60000), a 16-byte "BFE" record, then the body in 512-byte blocks whose
// number n places them at 44 + ((n - 1) / 2) x 512, ended by block 0xFFFF.
// The file is header, record and body: size + 44 bytes. A block that is
// short, or whose place lies outside the body, is refused (-2); so is a
// restore file shorter than its header says.
class CBackupLinkTX : public CBackupLinkWnd {
  Q_OBJECT
 public:
  explicit CBackupLinkTX(QWidget* owner);

 protected:
  int BackupStep() override;
  int RestoreSendStep() override;
  int RestoreAnswerStep() override;
  bool IsWholeBackup(const std::vector<unsigned char>& data) const override;

 private:
  int SendBlock(uint32_t number, const unsigned char* data, size_t length);

  int m_state = 0;
  size_t m_size = 0;  // of the body
  int m_phase = 0;    // restore: 0 header, 1 record, 2 body, 3 end sent
  uint32_t m_records = 0;
};

// Family OX: a header block (a first line, then the data's 3-to-4 text
// whose first eight characters decode to six bytes, bytes 3 to 5 the data
// size D, little-endian) announcing (D - 2) / 20 items; then items ending
// in 0x1A, those beginning "LXBAK" numbered in hexadecimal at positions 8
// to 10. An item out of turn starts the backup over from the next header.
// A restore sends the file item by item, a second apart.
class CBackupLinkOX : public CBackupLinkWnd {
  Q_OBJECT
 public:
  explicit CBackupLinkOX(QWidget* owner);

  // What a header text tells: kOxWaiting while it is not complete yet,
  // kOxHeader when text is the whole header (items set), kOxRefused when
  // it can never become one.
  enum { kOxWaiting, kOxHeader, kOxRefused };
  static int ReadOxHeader(const std::vector<unsigned char>& text, long& items);

 protected:
  int BackupStep() override;
  int RestoreSendStep() override;
  bool IsWholeBackup(const std::vector<unsigned char>& data) const override;

 private:
  void Reset();

  int m_state = 0;
  long m_items = 0;     // expected
  long m_counter = 0;   // items seen
};

// The six fields of a PX header item, or false when it is out of form.
bool ParsePxHeader(const std::vector<unsigned char>& block, std::vector<std::string>& fields);
// Whether a PX data item's check characters match its data.
bool CheckPxItem(const std::vector<unsigned char>& block);
