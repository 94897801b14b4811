// Organizer-code conversion of field texts, in full and as one display line.
//
// The walk steps character by character over exactly the input bytes: a
// two-byte character is a lead byte and the byte after it; a lead byte as the
// last byte has no partner and is copied alone, never read past. The result
// always ends in a NUL, appended when the input did not end in one (an empty
// input gives just the NUL).
#include "AddressText.h"

#include "AddressTextCodes.h"
#include "CodePage.h"

#include <new>

namespace AddressText {
namespace {

// A one-line text stops growing once this many bytes are written.
constexpr size_t kOneLineLimit = 255;

// The walk. With untilNul it ends where the whole result's first NUL would
// stand (at a zero byte, or at a lead byte before one, which is dropped) and
// appends no NUL of its own. False when memory runs out.
bool Convert(std::string_view in, bool oneLine, bool untilNul, std::string& out) {
  out.clear();
  try {
    out.reserve(in.size() + 1);
    // Bytes that stay as they are go over in runs: [from, i) is copied when
    // the walk meets something to change, or the end (every list row's text
    // passes here).
    size_t i = 0, from = 0;
    auto flush = [&] { out.append(in.substr(from, i - from)); };
    while (i < in.size()) {
      if (oneLine) {
        if (out.size() + (i - from) >= kOneLineLimit) break;
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
          flush();
          if (i != 0) out += ' ';
          i += 2;
          from = i;
          continue;
        }
      }
      const auto lead = static_cast<unsigned char>(in[i]);
      if (untilNul && lead == 0) break;
      if (lead < 0x81 || !IsDBCSLeadByte(lead) || i + 1 >= in.size()) {
        ++i;
        continue;
      }
      const auto second = static_cast<unsigned char>(in[i + 1]);
      if (untilNul && second == 0) break;
      // A lead byte before a NUL is dropped; an organizer code becomes its text.
      const std::string_view text = second == 0 ? std::string_view("\0", 1) : OrganizerCodeText(lead << 8 | second);
      if (!text.empty()) {
        flush();
        out.append(text);
        from = i + 2;
      }
      i += 2;
    }
    flush();
    if (!untilNul && (out.empty() || out.back() != '\0')) out += '\0';
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

std::optional<std::string> Convert(std::string_view in, bool oneLine) {
  std::string out;
  if (!Convert(in, oneLine, false, out)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> ConvertCode(std::string_view data) { return Convert(data, false); }

bool ConvertCodeText(std::string_view in, std::string& out) { return Convert(in, false, true, out); }

bool ReadsAsNoText(std::string_view text) {
  return text.empty() || (text.size() == 1 && IsDBCSLeadByte(static_cast<unsigned char>(text[0])));
}

std::optional<std::string> CutCRLF(std::string_view data) { return Convert(data, true); }

}  // namespace AddressText
