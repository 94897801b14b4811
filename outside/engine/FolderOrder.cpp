#include "FolderOrder.h"

#include "DateKey.h"
#include "ReadingCollation.h"

#include <charconv>
#include <map>
#include <mutex>

namespace {

int CompareTextKeys(const CSortKey& a, const CSortKey& b) {
  // std::string compares as unsigned char through char_traits<char>::compare (memcmp).
  const int c = a.text.compare(b.text);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareNumberKeys(const CSortKey& a, const CSortKey& b) {
  return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

CSortKey MakeTextKey(std::string_view, std::string_view value) {
  CSortKey k;
  const std::string_view t = TextPart(value);
  k.empty = t.empty();
  k.text = std::string(t);
  return k;
}

CSortKey MakeDateKey(std::string_view code, std::string_view value) {
  CSortKey k;
  // A period sorts by its start.
  const std::string_view text = code == "TIME" ? SplitPeriod(value).first : TextPart(value);
  if (auto d = NormaliseDate14(text, false)) {
    k.empty = false;
    k.text = std::move(*d);
  }
  return k;
}

CSortKey MakeNumberKey(std::string_view, std::string_view value) {
  CSortKey k;
  const std::string_view t = TextPart(value);
  int64_t n = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec == std::errc() && ptr != t.data()) {
    k.empty = false;
    k.number = n;
  }
  return k;
}

// The reading of a name field ("name\0reading\0"), in the address book's
// reading order: kana of every form, width and case sort as one.
CSortKey MakeReadingKey(std::string_view, std::string_view value) {
  CSortKey k;
  const size_t nul = value.find('\0');
  if (nul != std::string_view::npos) k.text = std::string(TextPart(value.substr(nul + 1)));
  k.empty = k.text.empty();
  return k;
}

int CompareReadingKeys(const CSortKey& a, const CSortKey& b) {
  const int c = CompareReading(a.text.c_str(), b.text.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::mutex g_typesMutex;
std::map<char, CKeyType>& Types() {
  static std::map<char, CKeyType> types{
      {'1', {MakeTextKey, CompareTextKeys}},
      {'7', {MakeDateKey, CompareTextKeys}},
      {';', {MakeNumberKey, CompareNumberKeys}},
      {kReadingKeyType, {MakeReadingKey, CompareReadingKeys}},
  };
  return types;
}

const CKeyType* FindType(char type) {
  std::lock_guard lock(g_typesMutex);
  auto& types = Types();
  auto it = types.find(type);
  return it == types.end() ? nullptr : &it->second;
}

}  // namespace

bool RegisterKeyType(char type, CKeyType keyType) {
  if (type == '1' || type == '7' || type == ';' || type == kReadingKeyType || !keyType.make ||
      !keyType.compare)
    return false;
  std::lock_guard lock(g_typesMutex);
  Types()[type] = std::move(keyType);
  return true;
}

bool CFolderOrder::NeedsBodies() const {
  for (const CSortKeyDef& k : keys)
    if (k.code != "IDID" && !(k.code == "TIME" && k.type == '7')) return true;
  return false;
}

std::optional<CFolderOrder> ParseSortCnd(std::string_view cnd) {
  if (cnd.size() != kSortCndSize) return std::nullopt;
  CFolderOrder order;
  for (size_t off = 1; off + 7 <= kSortCndSize; off += 7) {
    if (cnd[off] == '\0') break;
    CSortKeyDef k;
    k.code = std::string(cnd.substr(off, 4));
    for (char c : k.code)
      if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return std::nullopt;
    if (cnd[off + 4] != '\0' || !FindType(cnd[off + 5])) return std::nullopt;
    if (cnd[off + 6] != 'A' && cnd[off + 6] != 'D') return std::nullopt;
    k.type = cnd[off + 5];
    k.descending = cnd[off + 6] == 'D';
    order.keys.push_back(std::move(k));
  }
  order.insertion = order.keys.empty();
  return order;
}

CFolderOrder DefaultOrder(int32_t folder) {
  CFolderOrder order;
  if (folder == 0x3004 || folder == 0x3005) order.keys.push_back({"TIME", '7', false});
  if (folder == 0x300B) order.keys.push_back({"TCDY", '7', true});
  if (folder == 0x3009) order.keys.push_back({"NAME", kReadingKeyType, false});
  order.insertion = order.keys.empty();
  return order;
}

void MakeKeys(const CFolderOrder& order, std::string_view body, std::optional<std::string_view> timeBegin,
              COrderedTip* tip) {
  tip->keys.clear();
  for (const CSortKeyDef& wanted : order.keys) {
    CSortKey key;
    if (wanted.code == "IDID") {
      key.empty = false;
      key.number = tip->id;
      key.text = std::to_string(tip->id);
    } else if (wanted.code == "TIME" && wanted.type == '7') {
      // The stored start key is the same normalised start.
      if (timeBegin) {
        key.empty = false;
        key.text.assign(timeBegin->data(), timeBegin->size());
      }
    } else if (!body.empty()) {
      if (const auto value = EncodedValue(body, wanted.code))
        if (const CKeyType* type = FindType(wanted.type)) key = type->make(wanted.code, *value);
    }
    tip->keys.push_back(std::move(key));
  }
}

bool OrderLess(const CFolderOrder& order, const COrderedTip& a, const COrderedTip& b) {
  if (order.insertion) {
    if (a.seq != b.seq) return a.seq < b.seq;
    if (a.sub != b.sub) return a.sub < b.sub;
    return a.id < b.id;
  }
  for (size_t i = 0; i < order.keys.size() && i < a.keys.size() && i < b.keys.size(); ++i) {
    const CSortKey& x = a.keys[i];
    const CSortKey& y = b.keys[i];
    int c = 0;
    if (x.empty || y.empty) {
      c = x.empty == y.empty ? 0 : (x.empty ? -1 : 1);
    } else if (order.keys[i].code == "IDID" || order.keys[i].type == ';') {
      c = CompareNumberKeys(x, y);
    } else if (order.keys[i].type == '1' || order.keys[i].type == '7') {
      c = CompareTextKeys(x, y);
    } else if (const CKeyType* type = FindType(order.keys[i].type)) {
      c = type->compare(x, y);
    }
    if (order.keys[i].descending) c = -c;
    if (c != 0) return c < 0;
  }
  return a.id < b.id;
}
