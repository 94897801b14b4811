#include "AppListFeed.h"

#include "AppListCodec.h"

#include <functional>
#include <string_view>

namespace {

// Whether line is a run of quoted fields as a writer puts them down: each
// opens and closes with a quote, a quote inside is doubled, a comma joins
// two and nothing else stands between or around them. Written apart from
// the reading, so that the two have to agree.
bool QuotedFieldsOnly(std::string_view line) {
  size_t i = 0;
  for (;;) {
    if (i >= line.size() || line[i] != '"') return false;
    for (++i;; ++i) {
      if (i >= line.size()) return false;
      if (line[i] != '"') continue;
      if (i + 1 < line.size() && line[i + 1] == '"') {
        ++i;
        continue;
      }
      break;
    }
    if (++i == line.size()) return true;
    if (line[i++] != ',') return false;
  }
}

// The first current-form line that gave an entry though no writer wrote it
// so; empty when none. Each line is read again alone, so what the reading
// took of it is known without its insides.
std::string UnwrittenLineTaken(std::string_view bytes, const std::function<std::string(const std::string&)>& expand) {
  const std::string header = std::string(kAppListHeader) + "\r\n";
  bool first = true;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    if (end < bytes.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    if (first) {
      first = false;
      continue;  // the header
    }
    if (!DecodeAppList(header + std::string(line), expand).empty() && !QuotedFieldsOnly(line))
      return std::string(line);
  }
  return {};
}

}  // namespace

std::string FeedAppList(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto asTheyStand = [](const std::string& path) { return path; };
  const size_t bound = kAppListStepsPerByte * size + 16;
  size_t work = 0;
  bool readOld = true;
  const CAppList list = DecodeAppList(bytes, asTheyStand, &readOld, nullptr, &work);
  if (work > bound) return "APPDATA.DAT: counted " + std::to_string(work) + " steps for " + std::to_string(size) + " bytes";
  const std::vector<std::string> names = DecodeExclusions(bytes, &work);
  if (work > bound) return "DELDATA.DAT: counted " + std::to_string(work) + " steps for " + std::to_string(size) + " bytes";
  size_t named = 0;
  for (const std::string& name : names) named += name.size();
  if (named > size) return "DELDATA.DAT: names of more bytes than the file";

  if (!readOld) {
    const std::string unwritten = UnwrittenLineTaken(bytes, asTheyStand);
    if (!unwritten.empty()) return "APPDATA.DAT: took a line no writer writes: " + unwritten;
  }

  const std::string written = EncodeAppList(list);
  bool oldForm = false;
  size_t unread = 0;
  const CAppList again = DecodeAppList(written, asTheyStand, &oldForm, &unread);
  if (unread != 0) return "the list as written has " + std::to_string(unread) + " lines the reading passes over";
  if (!list.empty() && oldForm) return "the list as written reads as the old form";
  if (again != list) return "the list as written reads back otherwise";
  if (EncodeAppList(again) != written) return "the list read back is written otherwise";
  return {};
}
