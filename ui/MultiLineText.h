#pragma once
// A text of several lines between an editor and a record. Records hold
// CP932 with CR LF line breaks, as imports keep them and as lists, sends
// and exports read them; Qt's editors give and take LF. These two are the
// one place where a typed text becomes record bytes, and back.
#include <QString>

#include <string>
#include <string_view>

// The record bytes of a typed text: every line break (LF, CR LF or a lone
// CR) becomes CR LF. *ok as ToCp932 tells it.
std::string RecordTextOf(const QString& typed, bool* ok = nullptr);
// The editor's text of record bytes: CR LF becomes LF.
QString TypedTextOf(std::string_view record, bool* ok = nullptr);
