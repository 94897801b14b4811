// Reading and rewriting the tagged telephone, fax and e-mail lists.
//
// One walker splits a list into items and serves both directions: for each
// item it keeps the text as written (escapes included, what a rewrite copies
// back) and the text as read (escapes removed), with the position of the last
// unescaped tag mark in the read text. The walk steps over two-byte
// characters, so a second byte 0x5C is neither an escape nor escaped, and it
// never reads past the list's end:
// - a backslash with nothing after it escapes nothing and is dropped (kept,
//   it would escape the ',' that a rewrite puts after the item and merge it
//   with the next one);
// - a lead byte just before the end is taken alone.
#include "AddressText.h"

#include "CodePage.h"

#include <new>

namespace AddressText {
namespace {

struct ListSyntax {
  char tagMark;
  std::string_view escapes;
};

constexpr ListSyntax kTelSyntax{':', ",:\\"};
constexpr ListSyntax kMailSyntax{'(', ",()\\"};

// The list ends at its first NUL.
std::string_view ListText(std::string_view list) { return list.substr(0, list.find('\0')); }

// 2 for a lead byte with a partner before the end, else 1.
size_t CharLength(std::string_view text, size_t pos) {
  return IsDBCSLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

struct Item {
  std::string written;
  std::string read;
  size_t tagStart = std::string::npos;  // in read

  bool HasTag() const { return tagStart != std::string::npos; }
  std::string_view Tag() const { return std::string_view(read).substr(tagStart); }
  std::string_view Value() const { return std::string_view(read).substr(0, tagStart); }
};

template <class OnItem>
void ForEachItem(std::string_view list, char tagMark, OnItem onItem) {
  list = ListText(list);
  Item item;
  size_t i = 0;
  while (i < list.size()) {
    const char c = list[i];
    if (c == ',') {
      onItem(item);
      item = Item();
      ++i;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= list.size()) break;
      const size_t n = CharLength(list, i + 1);
      item.written.append(list.substr(i, 1 + n));
      item.read.append(list.substr(i + 1, n));
      i += 1 + n;
      continue;
    }
    const size_t n = CharLength(list, i);
    if (n == 1 && c == tagMark) item.tagStart = item.read.size();
    item.written.append(list.substr(i, n));
    item.read.append(list.substr(i, n));
    i += n;
  }
  onItem(item);
}

std::optional<std::string> ReadItems(std::string_view tag, std::string_view list,
                                     const ListSyntax& syntax) {
  try {
    std::string result;
    bool found = false;
    ForEachItem(list, syntax.tagMark, [&](const Item& item) {
      if (!item.HasTag() || item.Tag() != tag) return;
      result.append(item.Value());
      result.append("\r\n");
      found = true;
    });
    if (!found) return std::nullopt;
    result.resize(result.size() - 2);
    return result;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::string Escape(std::string_view value, std::string_view escapes) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    const size_t n = CharLength(value, i);
    if (n == 1 && escapes.find(value[i]) != std::string_view::npos) out += '\\';
    out.append(value.substr(i, n));
    i += n;
  }
  return out;
}

bool IsCrLf(std::string_view text, size_t pos) {
  return pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n';
}

size_t SkipCrLf(std::string_view text, size_t pos) {
  while (IsCrLf(text, pos)) pos += 2;
  return pos;
}

// End of the line starting at pos: the next CR LF at a character boundary.
size_t LineEnd(std::string_view text, size_t pos) {
  while (pos < text.size() && !IsCrLf(text, pos)) pos += CharLength(text, pos);
  return pos;
}

bool RewriteItems(std::string& list, std::string_view value, std::string_view tag,
                  const ListSyntax& syntax) {
  try {
    value = ListText(value);
    std::string out;
    ForEachItem(list, syntax.tagMark, [&](const Item& item) {
      if (!item.HasTag() || item.Tag() == tag) return;
      out.append(item.written);
      out += ',';
    });
    if (!value.empty()) {
      const std::string escaped = Escape(value, syntax.escapes);
      size_t pos = SkipCrLf(escaped, 0);
      do {
        const size_t end = LineEnd(escaped, pos);
        out.append(escaped, pos, end - pos);
        out.append(tag);
        out += ',';
        pos = SkipCrLf(escaped, end);
      } while (pos < escaped.size());
    }
    if (!out.empty() && out.back() == ',') out.pop_back();
    list.swap(out);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

std::optional<std::string> SetItemFromTelList(std::string_view tag, std::string_view list) {
  return ReadItems(tag, list, kTelSyntax);
}

std::optional<std::string> SetItemFromEmailList(std::string_view tag, std::string_view list) {
  return ReadItems(tag, list, kMailSyntax);
}

bool SetTel(std::string& list, std::string_view value, std::string_view tag) {
  return RewriteItems(list, value, tag, kTelSyntax);
}

bool SetFax(std::string& list, std::string_view value, std::string_view tag) {
  return RewriteItems(list, value, tag, kTelSyntax);
}

bool SetEmail(std::string& list, std::string_view value, std::string_view tag) {
  return RewriteItems(list, value, tag, kMailSyntax);
}

}  // namespace AddressText
