// The one source of a precompiled-header holder target: the header is made
// for it and reused by every target of its kind (cmake/Korvastel.cmake).
