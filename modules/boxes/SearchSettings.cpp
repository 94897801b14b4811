/*
 * Turns the raw form into run settings, one group of fields after another, and returns at the
 * first refusal with its message number. A refusal leaves the settings partly filled, so they
 * count only when message is 0.
 */
#include "SearchSettings.h"

#include "CodePage.h"

namespace {

// A keyword the records could hold, in their code page; false when a
// character of it has no CP932 form.
bool ToRecordText(const std::string& utf8, std::string* cp932) {
  bool ok = true;
  *cp932 = Utf8ToCp932(utf8, &ok);
  return ok;
}

}  // namespace

CSearchCheckResult CheckSearchForm(const CSearchForm& form) {
  CSearchCheckResult r;
  CSearchSettings& s = r.settings;

  const bool need1 = form.useKeyword1, need2 = form.useKeyword2;
  if ((need1 && form.keyword1.empty()) || (need2 && form.keyword2.empty())) {
    r.message = 742;
    return r;
  }
  if (need1 && need2) {
    s.keywordMode = 2;
    if (!ToRecordText(form.keyword1, &s.keyword1) || !ToRecordText(form.keyword2, &s.keyword2)) {
      r.message = kSearchMsgBadKeyword;
      return r;
    }
  } else if (need1 || need2) {
    s.keywordMode = 1;
    // A single keyword lands in keyword1 even when it was typed in the second field, so mode 1 has
    // one place to read.
    if (!ToRecordText(need1 ? form.keyword1 : form.keyword2, &s.keyword1)) {
      r.message = kSearchMsgBadKeyword;
      return r;
    }
  }
  s.joinAnd = form.joinAnd;

  if (form.useBox) {
    if (form.chosenBox == 0) {
      r.message = 744;
      return r;
    }
    s.box = form.chosenBox;
  }

  if ((form.kinds & 63) == 0 || form.check == ESearchCheck::None) {
    r.message = 740;
    return r;
  }
  s.kinds = form.kinds & 63;
  s.check = form.check;

  if (form.usePeriod) {
    // Plain number comparison orders yyyymmdd dates: 20240301 > 20240229. A missing date (0) skips
    // the test.
    if (form.fromDay != 0 && form.toDay != 0 && form.fromDay > form.toDay) {
      r.message = 743;
      return r;
    }
    s.fromDay = form.fromDay;
    s.toDay = form.toDay;
  }
  return r;
}
