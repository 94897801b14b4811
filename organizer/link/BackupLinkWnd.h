#pragma once
// CBackupLinkWnd: a full backup of the organizer into one file of the
// suite's folder (ROOTDIR/Backup/<prefix>YYYYMMDDhhmmss[n].buf), or a
// restore of such a file, over an adapter line (CQlaLinkWnd). Each
// organizer family has its own block protocol in a subclass; the run is
// the same for all:
//   backup:  open the line; receive blocks through the family's backup step
//            (its reader) until it finishes (data complete, file written)
//            or fails; wait for the user to close the dialog; close the line.
//   restore: read the file whole (one larger than any backup of the family,
//            or than its own header allows where the family's header names
//            a size, is refused by its size before the rest of it is
//            read); check it with the family's
//            reader, cut as the organizer sends its data, so that only a
//            file the backup could have written goes (a cut or damaged
//            file is refused with -2 before the line opens, the organizer
//            untouched); open the line; repeat the family's send step
//            (after its delay) and answer step until it finishes or fails;
//            wait for the dialog; close the line.
// Every failed write of the backup file ends the run with
// kBackupFileNotWritten, whatever the family, the system's error kept in
// WriteError() for the caller to tell; a suite folder that is not set is
// such a failure too (error 0). A failed write leaves nothing under a
// backup name: the data is written under a temporary name, which is
// removed. A backup file never replaces another: two suites backing up in
// the same second each keep their own file. The run shows no box of its
// own: every result but 0 is told by the caller.
//
// Results: 0 finished, and Truvel.h's kBackup... codes.
#include "QlaLinkWnd.h"

#include <QPointer>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackupDialog.h"
#include "CxBackupReader.h"
#include "InputFile.h"
#include "OxBackupReader.h"
#include "PxBackupReader.h"
#include "TxBackupReader.h"

class CBackupLinkWnd : public CQlaLinkWnd {
  Q_OBJECT
 public:
  // The family window for BupTarget, or null when there is none.
  static std::unique_ptr<CBackupLinkWnd> MakeFamily(int bupTarget, QWidget* owner);
  // The letters that begin the names of BupTarget's backup files; empty
  // when there is no such family.
  static std::string FamilyPrefix(int bupTarget);
  // The largest backup of BupTarget's family, what its form can hold
  // (BackupBlocks.h); 0 when there is no such family.
  static uint64_t FamilyLargest(int bupTarget);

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
  // would have taken in and written, from the first byte to the last.
  virtual bool IsWholeBackup(const std::vector<unsigned char>& data) const = 0;

  // Called when a backup's data is on disk under its temporary name, just
  // before the file takes its own name: where a test lets another suite
  // finish its backup of the same second.
  static void SetBeforeNamingHook(std::function<void()> hook);
  // Where a test fills the disk: from now on a backup file has room for
  // bytes bytes; a write past them writes what fits, then fails with
  // ENOSPC as a full disk does. Negative: as much room as the disk has.
  static void SetRoomForTest(long long bytes);

  // The system's error of the last failed write of the backup file (0 when
  // the suite folder is not set).
  int WriteError() const { return m_writeError; }

 protected:
  CBackupLinkWnd(QWidget* owner, int bupTarget, QString displayName, int delayMs);

  // What a backup reader's outcome other than going on or being whole ends
  // the run with.
  static int RefusalOf(CBackupReader::Outcome outcome);

  // What the restore file's first bytes say of its length: *bound (the
  // family's largest backup when called) lowered to the most a backup that
  // begins so can hold, read before the rest of the file is. 0 when the
  // file may be read up to *bound, else the result that refuses it.
  virtual int RestoreBound(const CInputFile& file, uint64_t* bound) const;

  virtual int BackupStep() = 0;
  virtual int RestoreSendStep() = 0;
  virtual int RestoreAnswerStep() { return 0; }

  // One block from the line into m_block (a zero byte behind it).
  int ReceiveBlock();
  // Writes the backup file; false with m_writeError set when it could not.
  bool WriteBackupFile(const void* data, size_t size, std::time_t when);
  // The backup is whole: its file written under the moment's name, the
  // dialog finished, the run finished; kBackupFileNotWritten when the file
  // was not written.
  int KeepWholeBackup(const std::vector<unsigned char>& text);
  void FinishDialog(std::time_t when);
  // Sends m_data from m_position through the next 0x1A; at the end of the
  // data finishes the dialog with the backup time instead.
  int SendNextItem();

  bool event(QEvent* e) override;

  std::vector<unsigned char> m_block;  // the last block received
  std::vector<unsigned char> m_data;   // the file read (restore)
  size_t m_position = 0;
  std::time_t m_backupTime = 0;
  bool m_finished = false;

 private:
  void ShowDialog(int mode);
  void WaitForDialogClose();
  void EndRun();

  std::string m_prefix;
  uint64_t m_largest;
  QString m_displayName;
  int m_delayMs;
  std::string m_written;
  int m_writeError = 0;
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

 private:
  CCxBackupReader m_reader{true};
};

// Family PX (PxBackupReader.h): every accepted item is answered "OK". A
// restore sends the file item by item and takes one answer after each.
class CBackupLinkPX : public CBackupLinkWnd {
  Q_OBJECT
 public:
  explicit CBackupLinkPX(QWidget* owner);

 protected:
  int BackupStep() override;
  int RestoreSendStep() override;
  int RestoreAnswerStep() override;
  bool IsWholeBackup(const std::vector<unsigned char>& data) const override;
  // The header item's size field bounds the whole file (up to 8 GiB by the
  // family's bound alone): a longer file is refused before it is read.
  int RestoreBound(const CInputFile& file, uint64_t* bound) const override;

 private:
  int SendOk();

  CPxBackupReader m_reader{true};
};

// Family TX (TxBackupReader.h): block-numbered exchange; a restore file
// shorter or longer than its header says is refused.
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

  CTxBackupReader m_reader;
  size_t m_size = 0;  // of the body
  int m_phase = 0;    // restore: 0 header, 1 record, 2 body, 3 end sent
  uint32_t m_records = 0;
};

// Family OX (OxBackupReader.h): a header announcing its items, then the
// items in turn; an item out of turn starts the backup over from the next
// header. A restore sends the file item by item, a second apart.
class CBackupLinkOX : public CBackupLinkWnd {
  Q_OBJECT
 public:
  explicit CBackupLinkOX(QWidget* owner);

 protected:
  int BackupStep() override;
  int RestoreSendStep() override;
  bool IsWholeBackup(const std::vector<unsigned char>& data) const override;

 private:
  COxBackupReader m_reader{true};
};
