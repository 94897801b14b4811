#pragma once
// Databases of a benchmark kept between runs: writing a million records
// takes a minute or more, so each is written once into a data folder beside
// the benchmarks (KORV_BENCH_CACHE, by default bench-cache/ in the build
// folder), one folder per benchmark program, and reused; a folder without
// its "complete" marker (a run stopped half-way), or whose marker names
// other sizes than the benchmark asks for, is written again. A
// database written by an older engine is upgraded by the engine at its
// first use.
//
// The program's data folder and registry point into the cache folder (the
// suite's own environment variables), so Open comes before anything else
// starts an engine.
#include "KitStatus.h"
#include "ULDAObj.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CBenchCache {
 public:
  // fill writes one database of a size; false stops.
  using Fill = std::function<bool(CULDAObj& obj, int32_t db, int size)>;

  CBenchCache(std::string name, std::vector<int> sizes) : m_name(std::move(name)), m_sizes(std::move(sizes)) {}

  bool Open(const Fill& fill) {
    const std::string folder = Folder();
    const std::string marker = folder + "/complete";
    std::map<int, int32_t> kept;
    {
      std::ifstream in(marker);
      int size = 0;
      int32_t db = 0;
      while (in >> size >> db) kept[size] = db;
    }
    bool built = kept.size() == m_sizes.size();
    for (int size : m_sizes) built = built && kept.count(size) != 0;
    if (!built) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
      std::filesystem::create_directories(folder + "/data");
    }
    setenv("KORVASTEL_DATA_DIR", (folder + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (folder + "/registry.ini").c_str(), 1);
    CULDAObj obj;
    if (!obj.Init(nullptr)) return false;
    if (built) {
      m_dbs = std::move(kept);
      return true;
    }
    std::ofstream out(marker + ".part");
    for (int size : m_sizes) {
      std::string name = m_name + std::to_string(size);
      int32_t db = 0;
      if (obj.Create(name, &db) != KIT_OK || !fill(obj, db, size)) return false;
      m_dbs[size] = db;
      out << size << ' ' << db << '\n';
    }
    out.close();
    std::filesystem::rename(marker + ".part", marker);
    return true;
  }
  int32_t Of(int size) const { return m_dbs.at(size); }
  const std::vector<int>& Sizes() const { return m_sizes; }

 private:
  std::string Folder() const {
    if (const char* set = std::getenv("KORV_BENCH_CACHE")) return std::string(set) + "/" + m_name;
    return QApplication::applicationDirPath().toStdString() + "/../bench-cache/" + m_name;
  }

  std::string m_name;
  std::vector<int> m_sizes;
  std::map<int, int32_t> m_dbs;
};
