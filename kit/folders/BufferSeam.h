#pragma once
// A test seam on the buffers: a hook the kit calls on the thread that
// works, at the two moments another thread's record operation could once
// spoil the work (TipFieldTable.cpp says why it no longer can):
//   kLoaded      a read or a get by id has taken a record into the thread's
//                buffer, before the caller reads its fields;
//   kWriting     a write (PutTip and its kin) is about to take the record,
//                id included, from the thread's buffer, after the caller
//                laid it out or changed it;
// and at the moment another suite's write could spoil a list:
//   kListLoaded  a list record (the cabinet list, a cabinet's file-box
//                list) has been read into the thread's cabinet buffer,
//                before the caller changes it and writes it back.
// A test parks a worker there (a gate the hook waits on) while its own
// thread reads, or holds its own thread there while a second suite writes,
// so that an interleaving is held open on purpose, never hoped for. The
// hook runs on every thread that reads or writes records; it picks the one
// it parks itself.
//
// Set and cleared while no other thread uses the kit (before a worker starts,
// after it has been joined). Unarmed, the seam costs one relaxed atomic load
// a read or write.
#include <functional>

enum class EBufferStep { kLoaded, kWriting, kListLoaded };

// An empty hook disarms the seam.
void SetBufferSeam(std::function<void(EBufferStep)> hook);

// The kit's call at each step.
void BufferSeamAt(EBufferStep step);
