#include "DataRoot.h"

std::string EngineFolder() { return SuiteDataFolder() + "/ulda"; }
