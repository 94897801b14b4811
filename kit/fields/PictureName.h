#pragma once
// Which documents are pictures. A document is a picture when its file name
// (CP932, as the record's FLNM holds it, or a path) ends in the extension of
// a picture format the suite reads: ".bmp", ".jpg", ".jpeg", ".png", ".gif",
// or the organizer's ".upf", in any case. Only pictures carry a display date,
// and only pictures appear in the date views' picture panes, so every place
// that asks must ask here.
//
// A suffix compare is safe on CP932 bytes: '.' is never a trail byte and the
// extension's ASCII bytes are never lead bytes.
#include <string_view>

bool IsPictureName(std::string_view name);
