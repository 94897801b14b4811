#pragma once
// What a page layout's long work asks of the job it runs in, step by step (a
// record read, an entry drawn): whether to go on. A job that runs past a
// moment shows its box from the first step after it, within a read or a
// page as between pages (PrintProgress.h); the answer is false once the
// user chose 中止 there, and the layout then leaves its work where it is.
class CPrintWork {
 public:
  virtual bool GoOn() = 0;

 protected:
  ~CPrintWork() = default;
};
