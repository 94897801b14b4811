#pragma once
// Folder orders kept in the file, so that a folder of any size is walked,
// counted and positioned in without building its order in memory.
//
//   orders(id, folder, shape, used)   the orders kept for a folder: its
//                                    current one (its sort condition, or its
//                                    default) and up to kKept - 1 it had
//                                    lately ("used" says how lately), so
//                                    that a reader that sorts a folder its
//                                    own way for one read and puts the
//                                    condition back costs nothing the second
//                                    time
//   entries(ord, key, rec)           one row per member of the folder and
//                                    order kept: its order key (FolderOrder.h)
//                                    and id; the primary key is the order
//   tallies(ord, bucket, n)          how many entries of the order have keys
//                                    beginning with bucket (BucketLength): a
//                                    count sums them, and the record at a
//                                    position is found by summing up to its
//                                    bucket and stepping inside it
//
// Invariant, for every kept order of every folder: entries holds exactly
// the folder's members (stored, derived and referenced), each under the key
// its record, membership and the order make now, and each bucket's tally is
// the number of those entries. Every write that changes a membership or a
// record's keys keeps it in the same transaction (DatabaseFile.cpp calls
// Join, Leave and Rekey); a new sort condition makes its order here (Select)
// before it is stored.
//
// Tallies move by deltas gathered per write scope (a frame each) and written
// when the outermost transaction commits, so a batch of a hundred thousand
// records writes each bucket once; a scope rolled back drops its frame.
//
// Used by its CDatabaseFile only, under the file's mutex.
#include "FolderOrder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDatabaseFile;
class CSqlStatement;

// A place in a kept order: the key and id of a member.
struct CEntryKey {
  std::string key;
  int32_t rec = 0;
  bool operator==(const CEntryKey&) const = default;
};

class CFolderKeys {
 public:
  static constexpr size_t kKept = 3;  // orders kept per folder
  static constexpr size_t kPlaces = 64;  // places remembered per order (CSums)

  struct COrderRow {
    int64_t id = 0;
    CFolderOrder order;
    int64_t used = 0;
  };

  explicit CFolderKeys(CDatabaseFile& db) : m_db(db) {}

  // Whether the file keeps orders (set at open and after an upgrade).
  bool Kept() const { return m_kept; }
  void SetKept(bool kept) {
    m_kept = kept;
    Forget();
  }
  // Forgets the orders read (another connection may have changed them, or a
  // scope that made some was rolled back).
  void Forget() {
    m_orders.clear();
    m_sums.clear();
  }
  // The transaction that changed orders committed (the process's other
  // connections read them again), or was rolled back.
  void Committed();
  void RolledBack() {
    m_changed = false;
    Forget();
  }

  // The folder's kept orders; null when they cannot be read.
  const std::vector<COrderRow>* Orders(int32_t folder);
  // The kept order of folder equal to order; null when none is kept (or
  // the read failed: Sql().LastError() tells).
  const COrderRow* Find(int32_t folder, const CFolderOrder& order);

  // Writes (inside a write scope of the file).
  // Makes order the folder's most lately used kept order, making its
  // entries when it is new (progress, when given, hears each member) and
  // letting the least lately used go past kKept.
  bool Select(int32_t folder, const CFolderOrder& order, const std::function<void()>& progress = {});
  // The folder's kept order equal to order goes, when there is one.
  bool Drop(int32_t folder, const CFolderOrder& order);
  // The order of a new folder (its default, empty).
  bool AddFolder(int32_t folder);
  // Every order of a folder that goes.
  bool DropFolder(int32_t folder);
  // Makes an order's entries from the folder's members as they are; progress
  // (when given) hears each member.
  bool Fill(int64_t ord, int32_t folder, const CFolderOrder& order, const std::function<void()>& progress = {});
  // A member joins or leaves every kept order of folder, or its record
  // changed from before to after (keys that change move).
  bool Join(int32_t folder, const CKeySource& source);
  // Join, noting each entry made in *made, so that a caller without a
  // scope of its own can take them back (Unjoin) when a later step fails.
  struct CMade {
    int64_t ord;
    size_t bucketLength;
    std::string key;
  };
  bool Join(int32_t folder, const CKeySource& source, std::vector<CMade>* made);
  // A new record joins its storage folder and derived box: their entries in
  // one statement (a record written is the most frequent write of all).
  bool JoinBoth(int32_t home, int32_t box, const CKeySource& source, std::vector<CMade>* made);
  bool Unjoin(const std::vector<CMade>& made, int32_t rec);
  bool Leave(int32_t folder, const CKeySource& source);
  // Every reference of folder (references of them) leaves its kept orders
  // at once (before the references themselves go): a box emptied of a
  // hundred thousand results is a statement or two an order, not a look-up
  // and a delete a member.
  bool LeaveReferences(int32_t folder, int64_t references);
  bool Rekey(int32_t folder, const CKeySource& before, const CKeySource& after);
  // Whether Rekey would move the record in some order of folder (nullopt:
  // the orders could not be read). Writes nothing.
  std::optional<bool> Moves(int32_t folder, const CKeySource& before, const CKeySource& after);

  // Tally frames, one per write scope; the outermost is written by Flush.
  void PushFrame() { m_frames.emplace_back(); }
  // Ends the innermost frame: its deltas go to the one outside it (keep) or
  // nowhere.
  void PopFrame(bool keep);
  // Writes the outermost frame's deltas (before its commit) and empties it.
  bool Flush();
  bool HasFrame() const { return !m_frames.empty(); }

  // Reads. Rows of an order from an anchor: ascending from just after it
  // (inclusive: at it or after), or descending from just before it, up to
  // bound (exclusive when ascending, inclusive when descending: the lowest
  // key a descending walk may reach; empty: no bound), at most limit of
  // them. visit(key, rec, body) sees the views until it returns; false stops.
  using RowVisitor = std::function<bool(std::string_view key, int32_t rec, std::string_view body)>;
  bool Rows(int64_t ord, bool ascending, bool inclusive, const CEntryKey& anchor, std::string_view bound,
            size_t limit, const RowVisitor& visit);
  // The tallies of an order, bucket by bucket in order (this connection's
  // pending deltas added); false when they cannot be read.
  bool Buckets(int64_t ord, std::vector<std::pair<std::string, int64_t>>* out);
  // The same as sums: each bucket with the number of entries before it, and
  // the total; kept for the database generation read at (every write moves
  // it, and so does another program's commit once the connection has asked
  // about it: DatabaseFile.h, NoteOthers). Null when the tallies cannot be
  // read.
  // Each place At found is remembered with them (the entry at an index),
  // so that the next position in reach steps from the nearest one known
  // instead of from its bucket's start: a list that seeks around one place,
  // a binary search narrowing down, or the same place sought again.
  struct CPlace {
    int64_t index = 0;
    CEntryKey entry;
  };
  struct CSums {
    uint64_t generation = 0;
    std::vector<std::pair<std::string, int64_t>> before;
    int64_t total = 0;
    std::vector<CPlace> places;  // by index
  };
  const CSums* Sums(int64_t ord);
  // The entry at index of the order (0 its first); false when the read
  // failed, *found false past the order's end.
  bool At(int64_t ord, int64_t index, CEntryKey* out, bool* found);
  // The number of entries of a bucket before anchor (or up to it,
  // inclusive); anchor's key begins with the bucket.
  std::optional<int64_t> BeforeInBucket(int64_t ord, std::string_view bucket, const CEntryKey& anchor,
                                        bool inclusive);
  // Every id of an order, in order.
  bool Ids(int64_t ord, std::vector<int32_t>* ids);

 private:
  bool InsertEntry(int64_t ord, size_t bucketLength, const std::string& key, int32_t rec);
  bool DeleteEntry(int64_t ord, size_t bucketLength, const std::string& key, int32_t rec);
  bool DropOrder(int64_t ord);
  void Tally(int64_t ord, std::string bucket, int64_t delta);
  void Changed();  // this connection changed the orders
  // The deltas of an order's buckets not yet written (this connection's
  // transaction sees its own entries, but not yet their tallies).
  std::map<std::string, int64_t> Pending(int64_t ord) const;

  CDatabaseFile& m_db;
  CSqlStatement* m_insert = nullptr;  // the entries' insert, prepared at connection epoch m_insertEpoch
  uint64_t m_insertEpoch = 0;
  bool m_kept = false;
  bool m_changed = false;  // since the transaction began
  uint64_t m_epoch = 0;    // the process's orders epoch (DatabaseFile.h) m_orders belong to
  std::map<int32_t, std::vector<COrderRow>> m_orders;  // read since the last Forget
  std::map<int64_t, CSums> m_sums;                     // by order
  using CDeltas = std::map<std::pair<int64_t, std::string>, int64_t>;
  std::vector<CDeltas> m_frames;
};
