#pragma once
// Opening a document file in the desktop's program for its type, never
// running it. A window asks for the document window with a file's path (a
// document in a schedule entry's link list); the host hands the file to the
// desktop instead, after making sure that it is a document: a file that the
// desktop would start as a program (an executable or a shell, Perl, Python
// ... script, whatever its name says and whatever its first bytes say, a
// .desktop launcher, a Windows shortcut, batch or script-host file that a
// compatibility layer would run, an installable package, or a file with an
// execute bit) is refused, by its name and by the type the desktop gives it.
#include <QString>

#include <string>

class QUrl;

// What hands a file to the desktop; tests record the address instead.
class IDocumentOpener {
 public:
  virtual ~IDocumentOpener() = default;
  // False when the desktop has no program for it.
  virtual bool Open(const QUrl& url) = 0;
};

// The desktop's opener (QDesktopServices).
class CDesktopDocumentOpener : public IDocumentOpener {
 public:
  bool Open(const QUrl& url) override;
};

enum class DocumentCheck {
  Openable,
  Missing,       // no such file (or not an absolute path)
  NotAFile,      // a folder, a device, a socket ...
  Program,       // a program, a script or a launcher
};

// What the file at path (UTF-8, absolute) is; a link is judged by what it
// points to. *target receives the file the link resolves to.
DocumentCheck CheckDocumentFile(const QString& path, QString* target = nullptr);

// Opens the document at path (CP932, as the windows name it) through opener.
// True when the desktop took it; otherwise *why says in words (UTF-8) why
// not, for the box of the window that asked.
bool OpenDocumentFile(const std::string& cp932Path, IDocumentOpener& opener, std::string* why);
