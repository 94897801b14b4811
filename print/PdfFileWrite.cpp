/*
 * Carries what a PDF writer puts into a pipe over to a replacing file, on a thread of its own.
 * Begin opens the work file, makes the pipe and starts the thread; the writer then opens the name,
 * WriterOpened lets go of this object's write end, and Commit or Abandon joins the thread before
 * touching the file. The thread sets m_readError without a lock, hence that join, while
 * m_writesFailed is atomic.
 */
#include "PdfFileWrite.h"

#include "CodePage.h"
#include "ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

std::string CauseOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "ディスクの空き容量が足りません。";
    case EACCES:
    case EPERM:
    case EROFS: return "ファイルかフォルダに書き込む権限がありません。";
    case ENOENT:
    case ENOTDIR: return "フォルダがありません。";
    case EISDIR: return "同じ名前のフォルダがあります。";
    case ENAMETOOLONG: return "ファイル名が長過ぎます。";
    case EIO: return "ディスクへの読み書きに失敗しました。";
    default: return "書き込みの途中で失敗しました。";
  }
}

}  // namespace

std::string PdfWriteFailureText(const std::string& pathUtf8, int error) {
  return Utf8ToCp932("PDF ファイル「" + pathUtf8 + "」に書き込めませんでした。\n" + CauseOf(error));
}

CPdfFileWrite::CPdfFileWrite(std::string target) : m_file(std::make_unique<CReplacingFile>(std::move(target))) {}

CPdfFileWrite::~CPdfFileWrite() { Abandon(); }

QString CPdfFileWrite::Begin() {
  if (!m_file->Open()) return {};
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    // Kept before Abandon, whose own calls may change errno.
    m_readError = errno;
    Abandon();
    return {};
  }
  m_readEnd = ends[0];
  m_writeEnd = ends[1];
  m_drain = std::thread([this] { Drain(); });
  return QStringLiteral("/proc/self/fd/%1").arg(m_writeEnd);
}

void CPdfFileWrite::WriterOpened() {
  if (m_writeEnd < 0) return;
  ::close(m_writeEnd);
  // Join calls this again; -1 keeps it from closing a number since given to another file.
  m_writeEnd = -1;
}

void CPdfFileWrite::Drain() {
  std::vector<char> buffer(1 << 16);
  bool writing = true;
  for (;;) {
    const ssize_t n = ::read(m_readEnd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      m_readError = errno;
      m_writesFailed = true;
      return;
    }
    if (n == 0) return;  // the writer closed the file
    if (writing) {
      writing = m_file->Write(buffer.data(), static_cast<size_t>(n));
      if (!writing) m_writesFailed = true;
    }
  }
}

void CPdfFileWrite::Join() {
  WriterOpened();  // a writer that never opened the name leaves the pipe to end here
  // The writer must have closed its end by now: while one stays open, read never answers 0 and
  // this waits forever.
  if (m_drain.joinable()) m_drain.join();
  if (m_readEnd >= 0) {
    ::close(m_readEnd);
    m_readEnd = -1;
  }
}

bool CPdfFileWrite::Commit() {
  Join();
  // A broken read leaves the work file short even when every write succeeded.
  if (m_readError != 0) {
    Abandon();
    return false;
  }
  return m_file->Commit();
}

void CPdfFileWrite::Abandon() {
  Join();
  m_file->Abandon();
}

int CPdfFileWrite::Error() const { return m_readError != 0 ? m_readError : m_file->Error(); }
