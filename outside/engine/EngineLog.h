#pragma once
// The engine's logging category, "korvastel.engine": storage failures with
// SQLite's own words. Off by default; switch it on with
// QT_LOGGING_RULES="korvastel.engine=true" (tests may set the rule too).
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)
