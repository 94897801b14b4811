// bench_launcher: the launcher's Load over a data folder with 1,000
// APPDATA.DAT entries and 2,000 application entries in the scan folders,
// beside a plain baseline that reads the same files and splits them into
// lines and words; and the launcher window with 5,000 registered entries
// shown (made, shown, first paint), beside Load of the same list alone.
//
// Files go to a temporary folder (KORV_BENCH_DIR or /tmp) removed at the
// end. The window runs on the offscreen platform.
#include "AppListCodec.h"
#include "AppListStore.h"
#include "BenchFolder.h"
#include "BenchMain.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "HostControlFactory.h"
#include "MorvitFrame.h"
#include "StubHostControl.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr int kListed = 1000;
constexpr int kEntries = 2000;
constexpr int kShown = 5000;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Number(int i) {
  std::string n = std::to_string(i);
  return std::string(4 - n.size(), '0') + n;
}

// The bench's folder with the desktop's programs and entries in it.
class CLauncherFolder {
 public:
  CLauncherFolder() : m_folder("launcherbench"), m_path(m_folder.Path()) {
    setenv("XDG_DATA_HOME", (m_path + "/home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (m_path + "/sys").c_str(), 1);
    setenv("PATH", (m_path + "/bin").c_str(), 1);
    for (const char* dir : {"/data", "/small", "/big", "/bin", "/home/applications", "/sys/applications"})
      fs::create_directories(m_path + dir);
    // Programs: half of the desktop's are in the list already, as after earlier starts.
    for (int i = 0; i < kShown; ++i) {
      const std::string program = m_path + "/bin/app" + Number(i);
      Write(program, "#!/bin/sh\n");
      ::chmod(program.c_str(), 0755);
    }
    CAppList listed, shown;
    for (int i = 0; i < kShown; ++i) {
      CAppEntry e{0, 0, "Application " + Number(i), "", m_path + "/bin/app" + Number(i), i % 10 ? "" : "-n \"a b\""};
      if (i < kListed) listed.push_back(e);
      shown.push_back(e);
    }
    m_listed = EncodeAppList(listed);
    m_shown = EncodeAppList(shown);
    Write(m_path + "/small/APPDATA.DAT", m_listed);
    Write(m_path + "/small/DELDATA.DAT", "NOTHING.EXE\r\n");
    Write(m_path + "/big/APPDATA.DAT", m_shown);
    for (int i = 0; i < kEntries; ++i) {
      const std::string folder = m_path + (i % 2 ? "/home/applications/" : "/sys/applications/");
      Write(folder + "app" + Number(i) + ".desktop",
            "[Desktop Entry]\nType=Application\nName=Application " + Number(i) + "\nGenericName=Editor\n"
            "Comment=Edits files of its kind\nIcon=app" + Number(i) + "\nExec=app" + Number(i) +
                " %F\nTerminal=false\nMimeType=text/x-app" + Number(i) + ";text/plain;\nCategories=Utility;\n");
    }
  }
  const std::string& Path() const { return m_path; }
  // Puts the list file back as the bench made it.
  void ResetList(bool big) const { Write(m_path + (big ? "/big" : "/small") + "/APPDATA.DAT", big ? m_shown : m_listed); }

 private:
  CBenchFolder m_folder;
  const std::string& m_path;
  std::string m_listed, m_shown;
};

CLauncherFolder& Folder() {
  static CLauncherFolder folder;
  return folder;
}

size_t SplitLinesAndWords(const std::string& text) {
  size_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '=';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

void BM_LoadBaseline(benchmark::State& state) {
  const std::string& root = Folder().Path();
  for (auto _ : state) {
    size_t words = SplitLinesAndWords(Read(root + "/small/APPDATA.DAT")) + SplitLinesAndWords(Read(root + "/small/DELDATA.DAT"));
    for (const char* folder : {"/home/applications", "/sys/applications"})
      for (const auto& file : fs::directory_iterator(root + folder)) words += SplitLinesAndWords(Read(file.path()));
    benchmark::DoNotOptimize(words);
  }
}
BENCHMARK(BM_LoadBaseline)->Unit(benchmark::kMillisecond);

void LoadOnce(benchmark::State& state, bool big) {
  const std::string& root = Folder().Path();
  CAppScanPlaces places;
  if (!big) places = AppScanPlacesFromEnvironment();
  for (auto _ : state) {
    state.PauseTiming();
    Folder().ResetList(big);
    CAppListStore store(Utf8ToCp932(root + (big ? "/big/" : "/small/")));
    store.SetScanPlaces(places);
    CAppList list;
    state.ResumeTiming();
    store.Load(list);
    benchmark::DoNotOptimize(list.data());
  }
}

void BM_Load(benchmark::State& state) { LoadOnce(state, false); }
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The usual start: the list already holds the desktop's programs (saved by
// an earlier window), so Load finds nothing to add.
void BM_LoadSteady(benchmark::State& state) {
  const std::string& root = Folder().Path();
  fs::create_directories(root + "/steady");
  Write(root + "/steady/APPDATA.DAT", Read(root + "/small/APPDATA.DAT"));
  Folder().ResetList(false);
  Write(root + "/steady/APPDATA.DAT", Read(root + "/small/APPDATA.DAT"));
  const CAppScanPlaces places = AppScanPlacesFromEnvironment();
  {
    CAppListStore first(Utf8ToCp932(root + "/steady/"));
    first.SetScanPlaces(places);
    CAppList list;
    first.Load(list);
    first.Save(list);
  }
  for (auto _ : state) {
    CAppListStore store(Utf8ToCp932(root + "/steady/"));
    store.SetScanPlaces(places);
    CAppList list;
    store.Load(list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_LoadSteady)->Unit(benchmark::kMillisecond);

// Load of the window's 5,000 entries, without the desktop's.
void BM_LoadShown(benchmark::State& state) { LoadOnce(state, true); }
BENCHMARK(BM_LoadShown)->Unit(benchmark::kMillisecond);

void BM_WindowShown(benchmark::State& state) {
  const std::string& root = Folder().Path();
  // The window's data folder is the big list's; the desktop's folders hold nothing here.
  setenv("KORVASTEL_DATA_DIR", (root + "/big").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/none").c_str(), 1);
  setenv("XDG_DATA_DIRS", (root + "/none").c_str(), 1);
  const HostControlFactory old =
      SetHostControlFactory([](IHostEventTarget*) { return std::make_unique<CStubHostControl>(); });
  for (auto _ : state) {
    state.PauseTiming();
    Folder().ResetList(true);
    state.ResumeTiming();
    CCommandFrame* frame = NewMorvitFrame();
    frame->show();
    QApplication::processEvents();
    state.PauseTiming();
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
  SetHostControlFactory(old);
  setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
  setenv("XDG_DATA_DIRS", (root + "/sys").c_str(), 1);
  setenv("KORVASTEL_DATA_DIR", (root + "/data").c_str(), 1);
}
BENCHMARK(BM_WindowShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] {
    Folder();
    return true;
  });
}
