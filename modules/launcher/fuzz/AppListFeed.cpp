#include "AppListFeed.h"

#include "AppListCodec.h"

#include <string_view>

std::string FeedAppList(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto asTheyStand = [](const std::string& path) { return path; };
  const size_t bound = kAppListStepsPerByte * size + 16;
  size_t work = 0;
  const CAppList list = DecodeAppList(bytes, asTheyStand, nullptr, nullptr, &work);
  if (work > bound) return "APPDATA.DAT: counted " + std::to_string(work) + " steps for " + std::to_string(size) + " bytes";
  const std::vector<std::string> names = DecodeExclusions(bytes, &work);
  if (work > bound) return "DELDATA.DAT: counted " + std::to_string(work) + " steps for " + std::to_string(size) + " bytes";
  size_t named = 0;
  for (const std::string& name : names) named += name.size();
  if (named > size) return "DELDATA.DAT: names of more bytes than the file";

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
