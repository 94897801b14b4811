#pragma once
// The fixed tables of the suite CSV form (described in KcfLineWriter.h): the
// 116 fields with their codes, conversion types and titles, the layouts
// (ordered field lists, numbered 0-28, 16 unused), the record kinds with their
// boxes, the layout of each box per output form, and the source names that
// settle how doubled quotes are read. Texts are CP932 bytes.
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"

inline constexpr int kKcfFieldCount = 116;
inline constexpr int kKcfLayoutCount = 29;
inline constexpr int kKcfKindCount = 7;
inline constexpr int kKcfTargetCount = 5;
inline constexpr int kKcfMaxLayoutFields = 49;

// Record kinds of the form.
enum KcfKind {
  KCFKIND_SCHEDULE = 0,
  KCFKIND_ANNIVERSARY = 1,
  KCFKIND_ADDRESS = 2,
  KCFKIND_MEMO = 3,
  KCFKIND_ACTION = 4,
  KCFKIND_PLAN = 5,
  KCFKIND_DOCUMENT = 6,
};

// Field numbers named by the value rules and the kind-of-box rules.
enum KcfFieldNo {
  KCF_ADR1 = 0, KCF_ALON = 1, KCF_ALRM = 2, KCF_ANN1 = 3, KCF_ANN2 = 4, KCF_ASCT = 5, KCF_BRTH = 6,
  KCF_CHK1 = 7, KCF_CHK2 = 8, KCF_CHK3 = 9, KCF_CHK4 = 10, KCF_CLAS = 11, KCF_CLSC = 12, KCF_TCDY = 13,
  KCF_FNDY = 15, KCF_HTXT = 16, KCF_IMG1 = 17, KCF_LTDY = 18, KCF_MARK = 19, KCF_MEM1 = 20, KCF_NAME = 21,
  KCF_NAPR = 22, KCF_OFCE = 23, KCF_OFPR = 24, KCF_PRF1 = 25, KCF_PRTY = 26, KCF_RMRK = 28, KCF_SCRT = 29,
  KCF_TIM1 = 32, KCF_TIM2 = 33, KCF_DAT1 = 39, KCF_DAT2 = 40, KCF_QMEM = 53, KCF_PEND = 66, KCF_HOLI = 67,
  KCF_RMK2 = 70, KCF_ETDY = 82, KCF_BMP1 = 83, KCF_CLOR = 84, KCF_POSN = 85, KCF_DPLN = 86, KCF_MSTN = 87,
  KCF_FLNM = 88, KCF_FILE = 89, KCF_TPID = 90, KCF_MISC = 92, KCF_STDY = 96, KCF_EDDY = 97,
  KCF_ATSC = 98, KCF_IMJG = 101, KCF_SOND = 103, KCF_XLIF = 104, KCF_OXLS = 105, KCF_ORTF = 106,
  KCF_tPID = 113, KCF_SKIX = 114, KCF_DPTM = 115,
};

struct KcfField {
  std::string code;   // four ASCII characters
  std::string type;   // conversion type ("SJIS1", "TIME", ...)
  std::string title;  // CP932
};

struct KcfBox {
  const char* typeCode;  // "SCDL"..., empty for the plan and document boxes
  const char* fileName;  // "SCHEDUL1.BOX"..., empty likewise
  int layouts[kKcfTargetCount];  // layout per output form 0-4
};

// nullptr for a number outside 0-115.
const KcfField* KcfFieldAt(int field);
// The code of a field number; empty when it is not a field.
const std::string& KcfFieldCode(int field);
// The number of a code (whole, case-sensitive), -1 when it is not a field.
int KcfFindField(std::string_view code);
// The field numbers of a layout; empty for 16 and numbers outside 0-28.
const std::vector<int>& KcfLayout(int layout);
// Boxes per kind: 2, 2, 1, 5, 1, 1, 3; 0 for an unknown kind.
int KcfBoxCount(int kind);
const KcfBox* KcfBoxAt(int kind, int box);
// The layout of a box in an output form; address box 0 in form 0 takes
// layout 4 when addressMode is 1. -1 for an unknown kind, box or form.
int KcfBoxLayout(int kind, int box, int target, int addressMode);
// The folder the writer reads a kind's records from.
long KcfKindFolder(int kind);
// Whether a source name turns doubled-quote reading on (1) or off (0); -1
// for a name not in the table (the reader's own form then decides).
int KcfSourceDoubleQuotes(std::string_view sourceName);
// Whether doubled quotes stand for one quote in an output form (1, 3, 4).
BOOL KcfTargetDoublesQuotes(int target);
// The record kind of a box from the field numbers of its "I" line.
int KcfKindOfCodes(const std::vector<int>& fields);
// The two fixed field lists of a plan's sub-records.
const std::vector<int>& KcfDetailPlanFields();
const std::vector<int>& KcfMilestoneFields();
