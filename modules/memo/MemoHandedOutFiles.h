#pragma once
// The memo module's keeper of the files its windows handed out (taken
// drags): targets read them after the drag has returned, so they stay
// until the module unloads.
class CDragTempFiles;

CDragTempFiles& MemoHandedOutFiles();

// The output form of the files memos leave in (a drag, the context menu):
// always the form that carries every kind of record with the records they
// link, whatever form the communication settings keep for sending.
inline constexpr int kMemoFileTarget = 3;
