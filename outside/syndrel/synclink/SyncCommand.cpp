/*
 * Carries a command line to the comm window and takes its answer apart: SyncCommand copies the
 * answer out of the window's buffer, OkFields splits the copy at its tabs, and CopyField puts a
 * field into a fixed-size C array.
 */
#include "SyncCommand.h"

#include <algorithm>
#include <cstring>

int SyncCommand(const SyncWindow* window, const char* messageName, const std::string& line, std::string* answer) {
  if (!window || !window->registerMessage || !window->sendMessage) return -3;
  // Any pointer but null asks for an answer; the comm window replaces it.
  static char wanted;
  char* buffer = answer ? &wanted : nullptr;
  const intptr_t result =
      window->sendMessage(window->context, window->registerMessage(messageName),
                          reinterpret_cast<uintptr_t>(line.c_str()), reinterpret_cast<intptr_t>(&buffer));
  // The result is not looked at here: a failed command can leave a buffer too, and it has to be
  // copied before it is handed back.
  if (buffer && buffer != &wanted) {
    if (answer) *answer = buffer;
    window->sendMessage(window->context, window->registerMessage(kSyncMemFreeMessage),
                        reinterpret_cast<uintptr_t>(buffer), 0);
  }
  return static_cast<int>(result);
}

std::optional<std::vector<std::string>> OkFields(const std::string& answer) {
  std::string text = answer;
  while (!text.empty() && (text.back() == '\x1A' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.rfind("OK", 0) != 0 || (text.size() > 2 && text[2] != '\t')) return std::nullopt;
  std::vector<std::string> fields;
  size_t at = 2;
  while (at < text.size()) {
    const size_t next = text.find('\t', at + 1);
    // A tab at the end gives a last empty field: "OK\tA\t" yields "A" and "", while a bare "OK"
    // yields an empty list, not nullopt.
    fields.push_back(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    at = next == std::string::npos ? text.size() : next;
  }
  return fields;
}

void CopyField(char* buffer, size_t capacity, const std::string& text) {
  if (capacity == 0) return;
  const size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}
