#pragma once
// The address book's reading order. Readings (of names and companies) are
// typed in hiragana, katakana, half-width katakana or Latin letters of either
// width and case; they sort as one by comparing, character by character,
// codes in which those variants coincide:
//   - every kana folds to the plain large hiragana (small, voiced and
//     semi-voiced forms too; katakana and half-width katakana alike);
//   - ASCII folds to its full-width form, lower case to upper case;
//   - Greek and Cyrillic small letters fold to their capitals;
//   - every other double-byte character keeps its CP932 code (ヴ, ヵ, ヶ, kanji).
// The code of the end is 0, below every character. Works in place on CP932
// text and allocates nothing: it runs for every record a row search probes.

// The folded code of the character at *p, moving *p past it (and past a
// voicing mark that folds away with a half-width kana). 0 at the end, where
// *p stays; a lead byte with nothing after it counts as the end.
int NextReadingCode(const char** p);

// 0 when a and b fold to the same codes, else the difference of the first
// pair of codes that differ (a's minus b's).
int CompareReading(const char* a, const char* b);
