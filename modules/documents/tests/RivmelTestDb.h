#pragma once
// The document list tests' database: the shared module test host, a
// document folder with files, and document records written as another
// program would write them.
#include "CodePage.h"
#include "Fukuro.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "WaitFor.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rivmeltest {

namespace fs = std::filesystem;
using korvtest::WaitFor;

class RivmelDb : public korvtest::ModuleTest {
 protected:
  RivmelDb() : ModuleTest("docs") {}

  std::string Docs() {
    std::string folder;
    EXPECT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
    fs::create_directories(Cp932ToUtf8(folder));
    return Cp932ToUtf8(folder);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A record for name (UTF-8) with, when given, a display date; secret 1 marks it secret.
  int32_t PutDoc(const std::string& name, const CPIMTime* display = nullptr, int secret = 0) {
    korvfill::CRecordFields f;
    f.text = Utf8ToCp932(name);
    if (display) f.displayDate = *display;
    if (secret) f.secret = secret;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillNamed(m_obj, m_db, FUKURO_DOCUMENT, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  // A file in the document folder with its record.
  int32_t AddDoc(const std::string& name, const std::string& bytes, const CPIMTime* display = nullptr) {
    Write(Docs() + "/" + name, bytes);
    return PutDoc(name, display);
  }
  // The record's file name (UTF-8) and display date ("" for none), seen
  // from another database object; "<none>" for a record that cannot be read.
  std::string NameOf(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::string name;
    if (other.GetTip(m_db, 0, id) != KIT_OK) return "<none>";
    other.GetFilename(name);
    return Cp932ToUtf8(name);
  }
  std::string DisplayOf(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CPIMTime when;
    if (other.GetTip(m_db, 0, id) != KIT_OK || !other.GetDisplayDate(when)) return "";
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", when.GetYear(), when.GetMonth(), when.GetDay());
    return text;
  }
  // A small real JPEG of w x h pixels.
  static std::string Jpeg(int w, int h);
};

}  // namespace rivmeltest
