#pragma once
// Where the engine keeps its files: the subfolder "ulda" of the suite's
// folder (SuiteFolder.h).
#include "EngineExport.h"
#include "SuiteFolder.h"

#include <string>

ULDAENGINE_EXPORT std::string EngineFolder();  // SuiteDataFolder() + "/ulda"; empty without one
// The catalogue of the databases in it (Catalogue.h).
ULDAENGINE_EXPORT std::string CatalogueFile();
