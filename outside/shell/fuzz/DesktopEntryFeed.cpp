/*
 * Runs one input through reading, starting and writing back, and returns the first broken rule as
 * text. Later steps use the words of DesktopExecProgram as the reference: the program for a file,
 * the rejoined line and the rejoined arguments are all compared with them.
 */
#include "DesktopEntryFeed.h"

#include "DesktopEntry.h"

#include <string_view>
#include <vector>

std::string FeedDesktopEntry(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CDesktopEntry entry;
  size_t work = 0;
  const bool taken = ParseDesktopEntry(text, &entry, nullptr, &work);
  // Checked before the verdict on the entry, so refused inputs are bound too. The 16 leaves room
  // for tiny inputs: 10 bytes may take 96 steps.
  if (work > kDesktopStepsPerByte * size + 16)
    return "counted " + std::to_string(work) + " steps for " + std::to_string(size) + " bytes";
  if (!taken) return {};

  std::vector<std::string> words;
  std::string error;
  if (!DesktopExecProgram(entry.exec, &words, &error)) return "a taken entry gives no program: " + error;
  std::vector<std::string> argv;
  // Blanks, quotes and a percent sign in the path must not alter the program word.
  const std::string file = "/tmp/a \"b\" 100%.txt";
  if (!DesktopExecArguments(entry.exec, file, &argv, &error)) return "a taken entry gives no arguments: " + error;
  if (argv.empty() || argv[0] != words[0]) return "the program for a file is not the entry's program";

  // The words written back as a command line and split again.
  const std::string joined = JoinCommandWords(words);
  std::vector<std::string> again;
  if (!DesktopExecProgram(joined, &again, &error) || again != words)
    return "the command line written back gives other words as a command line";
  if (!SplitCommandWords(joined, &again, &error) || again != words)
    return "the command line written back gives other words as plain words";
  // The launcher keeps the words after the program as its arguments.
  const std::vector<std::string> arguments(words.begin() + 1, words.end());
  if (!SplitCommandWords(JoinCommandWords(arguments), &again, &error) || again != arguments)
    return "the arguments written back give other words";
  return {};
}
