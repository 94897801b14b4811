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

std::optional<std::string> Convert(std::string_view in, bool oneLine) {
  try {
    std::string out;
    out.reserve(in.size() + 1);
    size_t i = 0;
    while (i < in.size()) {
      if (oneLine) {
        if (out.size() >= kOneLineLimit) break;
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
          if (i != 0) out += ' ';
          i += 2;
          continue;
        }
      }
      const auto lead = static_cast<unsigned char>(in[i]);
      if (!IsDBCSLeadByte(lead) || i + 1 >= in.size()) {
        out += in[i];
        ++i;
        continue;
      }
      const auto second = static_cast<unsigned char>(in[i + 1]);
      if (second == 0) {
        out += '\0';
      } else {
        const std::string_view text = OrganizerCodeText(lead << 8 | second);
        if (text.empty())
          out.append(in.substr(i, 2));
        else
          out.append(text);
      }
      i += 2;
    }
    if (out.empty() || out.back() != '\0') out += '\0';
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> ConvertCode(std::string_view data) { return Convert(data, false); }

std::optional<std::string> CutCRLF(std::string_view data) { return Convert(data, true); }

}  // namespace AddressText
