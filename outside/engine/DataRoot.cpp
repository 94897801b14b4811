#include "DataRoot.h"

std::string EngineFolder() {
  const std::string data = SuiteDataFolder();
  // No suite folder (no home): no folder of the root's in its place.
  return data.empty() ? std::string() : data + "/ulda";
}

std::string CatalogueFile() {
  const std::string folder = EngineFolder();
  return folder.empty() ? std::string() : folder + "/catalogue.db";
}
