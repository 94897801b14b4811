// The organizer's character codes.
//
// The organizer stores some characters under two-byte codes of its own. Three
// ranges and two single codes are known; every table entry is the Shift-JIS
// text of the character (one or two bytes, written here as escaped CP932 with
// the character in the comment), and nullptr marks a code in a range that is
// copied unchanged.
//
//   0xEBA0-0xECF5  digits, letters, numbers 10-16, marks, the hiragana ぁ-ん
//                  (0xEC7F skipped) and the katakana ァ-ヶ in half-width form
//                  where one exists (voiced as letter + ﾞ or ﾟ, so ヴ is ｳﾞ)
//   0xED40-0xED75  the numbers 1-20, 上 下 左 右 大 中 小 代 注 印, 1-12 twice
//   0x9873-0x9879  株 有 社 財 学 医 宗
//   0xEB5B         FAX (three letters, the one entry longer than two bytes)
//   0xEF81         秘
#include "AddressTextCodes.h"

namespace AddressText {
namespace {

const char* const kTableA[342] = {
    // 0xEBA0-0xEBA1 unchanged (2 codes)
    nullptr, nullptr,
    "\x82\x6E",  // 0xEBA2 Ｏ
    "\x81\x45",  // 0xEBA3 ・
    "\x82\x4F",  // 0xEBA4 ０
    "\x82\x50",  // 0xEBA5 １
    "\x82\x51",  // 0xEBA6 ２
    "\x82\x52",  // 0xEBA7 ３
    "\x82\x53",  // 0xEBA8 ４
    "\x82\x54",  // 0xEBA9 ５
    "\x82\x55",  // 0xEBAA ６
    "\x82\x56",  // 0xEBAB ７
    "\x82\x57",  // 0xEBAC ８
    "\x82\x58",  // 0xEBAD ９
    "0",  // 0xEBAE 0
    "1",  // 0xEBAF 1
    "2",  // 0xEBB0 2
    "3",  // 0xEBB1 3
    "4",  // 0xEBB2 4
    "5",  // 0xEBB3 5
    "6",  // 0xEBB4 6
    "7",  // 0xEBB5 7
    "8",  // 0xEBB6 8
    "9",  // 0xEBB7 9
    "10",  // 0xEBB8 10
    "11",  // 0xEBB9 11
    "12",  // 0xEBBA 12
    "13",  // 0xEBBB 13
    "14",  // 0xEBBC 14
    "15",  // 0xEBBD 15
    "16",  // 0xEBBE 16
    "A",  // 0xEBBF A
    "B",  // 0xEBC0 B
    "C",  // 0xEBC1 C
    "D",  // 0xEBC2 D
    "E",  // 0xEBC3 E
    "F",  // 0xEBC4 F
    "G",  // 0xEBC5 G
    "H",  // 0xEBC6 H
    "I",  // 0xEBC7 I
    "J",  // 0xEBC8 J
    "K",  // 0xEBC9 K
    "L",  // 0xEBCA L
    "M",  // 0xEBCB M
    "N",  // 0xEBCC N
    "O",  // 0xEBCD O
    "P",  // 0xEBCE P
    "Q",  // 0xEBCF Q
    "R",  // 0xEBD0 R
    "S",  // 0xEBD1 S
    "T",  // 0xEBD2 T
    "U",  // 0xEBD3 U
    "V",  // 0xEBD4 V
    "W",  // 0xEBD5 W
    "X",  // 0xEBD6 X
    "Y",  // 0xEBD7 Y
    "Z",  // 0xEBD8 Z
    "\x81\xA6",  // 0xEBD9 ※
    "\x81\x52",  // 0xEBDA ヽ
    "\x81\x53",  // 0xEBDB ヾ
    "\x81\x54",  // 0xEBDC ゝ
    "\x81\x55",  // 0xEBDD ゞ
    nullptr,  // 0xEBDE unchanged
    "a",  // 0xEBDF a
    "b",  // 0xEBE0 b
    "c",  // 0xEBE1 c
    "d",  // 0xEBE2 d
    "e",  // 0xEBE3 e
    "f",  // 0xEBE4 f
    "g",  // 0xEBE5 g
    "h",  // 0xEBE6 h
    "i",  // 0xEBE7 i
    "j",  // 0xEBE8 j
    "k",  // 0xEBE9 k
    "l",  // 0xEBEA l
    "m",  // 0xEBEB m
    "n",  // 0xEBEC n
    "o",  // 0xEBED o
    "p",  // 0xEBEE p
    "q",  // 0xEBEF q
    "r",  // 0xEBF0 r
    "s",  // 0xEBF1 s
    "t",  // 0xEBF2 t
    "u",  // 0xEBF3 u
    "v",  // 0xEBF4 v
    "w",  // 0xEBF5 w
    "x",  // 0xEBF6 x
    "y",  // 0xEBF7 y
    "z",  // 0xEBF8 z
    "\x81\xA7",  // 0xEBF9 〒
    "\x81\x56",  // 0xEBFA 〃
    "\x81\x57",  // 0xEBFB 仝
    "\x81\x58",  // 0xEBFC 々
    // 0xEBFD-0xEC3F unchanged (67 codes)
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr,
    "\x82\x9F",  // 0xEC40 ぁ
    "\x82\xA0",  // 0xEC41 あ
    "\x82\xA1",  // 0xEC42 ぃ
    "\x82\xA2",  // 0xEC43 い
    "\x82\xA3",  // 0xEC44 ぅ
    "\x82\xA4",  // 0xEC45 う
    "\x82\xA5",  // 0xEC46 ぇ
    "\x82\xA6",  // 0xEC47 え
    "\x82\xA7",  // 0xEC48 ぉ
    "\x82\xA8",  // 0xEC49 お
    "\x82\xA9",  // 0xEC4A か
    "\x82\xAA",  // 0xEC4B が
    "\x82\xAB",  // 0xEC4C き
    "\x82\xAC",  // 0xEC4D ぎ
    "\x82\xAD",  // 0xEC4E く
    "\x82\xAE",  // 0xEC4F ぐ
    "\x82\xAF",  // 0xEC50 け
    "\x82\xB0",  // 0xEC51 げ
    "\x82\xB1",  // 0xEC52 こ
    "\x82\xB2",  // 0xEC53 ご
    "\x82\xB3",  // 0xEC54 さ
    "\x82\xB4",  // 0xEC55 ざ
    "\x82\xB5",  // 0xEC56 し
    "\x82\xB6",  // 0xEC57 じ
    "\x82\xB7",  // 0xEC58 す
    "\x82\xB8",  // 0xEC59 ず
    "\x82\xB9",  // 0xEC5A せ
    "\x82\xBA",  // 0xEC5B ぜ
    "\x82\xBB",  // 0xEC5C そ
    "\x82\xBC",  // 0xEC5D ぞ
    "\x82\xBD",  // 0xEC5E た
    "\x82\xBE",  // 0xEC5F だ
    "\x82\xBF",  // 0xEC60 ち
    "\x82\xC0",  // 0xEC61 ぢ
    "\x82\xC1",  // 0xEC62 っ
    "\x82\xC2",  // 0xEC63 つ
    "\x82\xC3",  // 0xEC64 づ
    "\x82\xC4",  // 0xEC65 て
    "\x82\xC5",  // 0xEC66 で
    "\x82\xC6",  // 0xEC67 と
    "\x82\xC7",  // 0xEC68 ど
    "\x82\xC8",  // 0xEC69 な
    "\x82\xC9",  // 0xEC6A に
    "\x82\xCA",  // 0xEC6B ぬ
    "\x82\xCB",  // 0xEC6C ね
    "\x82\xCC",  // 0xEC6D の
    "\x82\xCD",  // 0xEC6E は
    "\x82\xCE",  // 0xEC6F ば
    "\x82\xCF",  // 0xEC70 ぱ
    "\x82\xD0",  // 0xEC71 ひ
    "\x82\xD1",  // 0xEC72 び
    "\x82\xD2",  // 0xEC73 ぴ
    "\x82\xD3",  // 0xEC74 ふ
    "\x82\xD4",  // 0xEC75 ぶ
    "\x82\xD5",  // 0xEC76 ぷ
    "\x82\xD6",  // 0xEC77 へ
    "\x82\xD7",  // 0xEC78 べ
    "\x82\xD8",  // 0xEC79 ぺ
    "\x82\xD9",  // 0xEC7A ほ
    "\x82\xDA",  // 0xEC7B ぼ
    "\x82\xDB",  // 0xEC7C ぽ
    "\x82\xDC",  // 0xEC7D ま
    "\x82\xDD",  // 0xEC7E み
    nullptr,  // 0xEC7F unchanged
    "\x82\xDE",  // 0xEC80 む
    "\x82\xDF",  // 0xEC81 め
    "\x82\xE0",  // 0xEC82 も
    "\x82\xE1",  // 0xEC83 ゃ
    "\x82\xE2",  // 0xEC84 や
    "\x82\xE3",  // 0xEC85 ゅ
    "\x82\xE4",  // 0xEC86 ゆ
    "\x82\xE5",  // 0xEC87 ょ
    "\x82\xE6",  // 0xEC88 よ
    "\x82\xE7",  // 0xEC89 ら
    "\x82\xE8",  // 0xEC8A り
    "\x82\xE9",  // 0xEC8B る
    "\x82\xEA",  // 0xEC8C れ
    "\x82\xEB",  // 0xEC8D ろ
    "\x82\xEC",  // 0xEC8E ゎ
    "\x82\xED",  // 0xEC8F わ
    "\x82\xEE",  // 0xEC90 ゐ
    "\x82\xEF",  // 0xEC91 ゑ
    "\x82\xF0",  // 0xEC92 を
    "\x82\xF1",  // 0xEC93 ん
    nullptr,  // 0xEC94 unchanged
    "\x82\x4F",  // 0xEC95 ０
    "\x82\x50",  // 0xEC96 １
    "\x82\x51",  // 0xEC97 ２
    "\x82\x52",  // 0xEC98 ３
    "\x82\x53",  // 0xEC99 ４
    "\x82\x54",  // 0xEC9A ５
    "\x82\x55",  // 0xEC9B ６
    "\x82\x56",  // 0xEC9C ７
    "\x82\x57",  // 0xEC9D ８
    "\x82\x58",  // 0xEC9E ９
    "\xA7",  // 0xEC9F ｧ
    "\xB1",  // 0xECA0 ｱ
    "\xA8",  // 0xECA1 ｨ
    "\xB2",  // 0xECA2 ｲ
    "\xA9",  // 0xECA3 ｩ
    "\xB3",  // 0xECA4 ｳ
    "\xAA",  // 0xECA5 ｪ
    "\xB4",  // 0xECA6 ｴ
    "\xAB",  // 0xECA7 ｫ
    "\xB5",  // 0xECA8 ｵ
    "\xB6",  // 0xECA9 ｶ
    "\xB6\xDE",  // 0xECAA ｶﾞ
    "\xB7",  // 0xECAB ｷ
    "\xB7\xDE",  // 0xECAC ｷﾞ
    "\xB8",  // 0xECAD ｸ
    "\xB8\xDE",  // 0xECAE ｸﾞ
    "\xB9",  // 0xECAF ｹ
    "\xB9\xDE",  // 0xECB0 ｹﾞ
    "\xBA",  // 0xECB1 ｺ
    "\xBA\xDE",  // 0xECB2 ｺﾞ
    "\xBB",  // 0xECB3 ｻ
    "\xBB\xDE",  // 0xECB4 ｻﾞ
    "\xBC",  // 0xECB5 ｼ
    "\xBC\xDE",  // 0xECB6 ｼﾞ
    "\xBD",  // 0xECB7 ｽ
    "\xBD\xDE",  // 0xECB8 ｽﾞ
    "\xBE",  // 0xECB9 ｾ
    "\xBE\xDE",  // 0xECBA ｾﾞ
    "\xBF",  // 0xECBB ｿ
    "\xBF\xDE",  // 0xECBC ｿﾞ
    "\xC0",  // 0xECBD ﾀ
    "\xC0\xDE",  // 0xECBE ﾀﾞ
    "\xC1",  // 0xECBF ﾁ
    "\xC1\xDE",  // 0xECC0 ﾁﾞ
    "\xAF",  // 0xECC1 ｯ
    "\xC2",  // 0xECC2 ﾂ
    "\xC2\xDE",  // 0xECC3 ﾂﾞ
    "\xC3",  // 0xECC4 ﾃ
    "\xC3\xDE",  // 0xECC5 ﾃﾞ
    "\xC4",  // 0xECC6 ﾄ
    "\xC4\xDE",  // 0xECC7 ﾄﾞ
    "\xC5",  // 0xECC8 ﾅ
    "\xC6",  // 0xECC9 ﾆ
    "\xC7",  // 0xECCA ﾇ
    "\xC8",  // 0xECCB ﾈ
    "\xC9",  // 0xECCC ﾉ
    "\xCA",  // 0xECCD ﾊ
    "\xCA\xDE",  // 0xECCE ﾊﾞ
    "\xCA\xDF",  // 0xECCF ﾊﾟ
    "\xCB",  // 0xECD0 ﾋ
    "\xCB\xDE",  // 0xECD1 ﾋﾞ
    "\xCB\xDF",  // 0xECD2 ﾋﾟ
    "\xCC",  // 0xECD3 ﾌ
    "\xCC\xDE",  // 0xECD4 ﾌﾞ
    "\xCC\xDF",  // 0xECD5 ﾌﾟ
    "\xCD",  // 0xECD6 ﾍ
    "\xCD\xDE",  // 0xECD7 ﾍﾞ
    "\xCD\xDF",  // 0xECD8 ﾍﾟ
    "\xCE",  // 0xECD9 ﾎ
    "\xCE\xDE",  // 0xECDA ﾎﾞ
    "\xCE\xDF",  // 0xECDB ﾎﾟ
    "\xCF",  // 0xECDC ﾏ
    "\xD0",  // 0xECDD ﾐ
    "\xD1",  // 0xECDE ﾑ
    "\xD2",  // 0xECDF ﾒ
    "\xD3",  // 0xECE0 ﾓ
    "\xAC",  // 0xECE1 ｬ
    "\xD4",  // 0xECE2 ﾔ
    "\xAD",  // 0xECE3 ｭ
    "\xD5",  // 0xECE4 ﾕ
    "\xAE",  // 0xECE5 ｮ
    "\xD6",  // 0xECE6 ﾖ
    "\xD7",  // 0xECE7 ﾗ
    "\xD8",  // 0xECE8 ﾘ
    "\xD9",  // 0xECE9 ﾙ
    "\xDA",  // 0xECEA ﾚ
    "\xDB",  // 0xECEB ﾛ
    "\x83\x8E",  // 0xECEC ヮ
    "\xDC",  // 0xECED ﾜ
    "\x83\x90",  // 0xECEE ヰ
    "\x83\x91",  // 0xECEF ヱ
    "\xA6",  // 0xECF0 ｦ
    "\xDD",  // 0xECF1 ﾝ
    "\xB3\xDE",  // 0xECF2 ｳﾞ
    "\x83\x95",  // 0xECF3 ヵ
    "\x83\x96",  // 0xECF4 ヶ
    "\xB0",  // 0xECF5 ｰ
};

const char* const kTableB[54] = {
    "1",  // 0xED40 1
    "2",  // 0xED41 2
    "3",  // 0xED42 3
    "4",  // 0xED43 4
    "5",  // 0xED44 5
    "6",  // 0xED45 6
    "7",  // 0xED46 7
    "8",  // 0xED47 8
    "9",  // 0xED48 9
    "10",  // 0xED49 10
    "11",  // 0xED4A 11
    "12",  // 0xED4B 12
    "13",  // 0xED4C 13
    "14",  // 0xED4D 14
    "15",  // 0xED4E 15
    "16",  // 0xED4F 16
    "17",  // 0xED50 17
    "18",  // 0xED51 18
    "19",  // 0xED52 19
    "20",  // 0xED53 20
    "\x8F\xE3",  // 0xED54 上
    "\x89\xBA",  // 0xED55 下
    "\x8D\xB6",  // 0xED56 左
    "\x89\x45",  // 0xED57 右
    "\x91\xE5",  // 0xED58 大
    "\x92\x86",  // 0xED59 中
    "\x8F\xAC",  // 0xED5A 小
    "\x91\xE3",  // 0xED5B 代
    "\x92\x8D",  // 0xED5C 注
    "\x88\xF3",  // 0xED5D 印
    "1",  // 0xED5E 1
    "2",  // 0xED5F 2
    "3",  // 0xED60 3
    "4",  // 0xED61 4
    "5",  // 0xED62 5
    "6",  // 0xED63 6
    "7",  // 0xED64 7
    "8",  // 0xED65 8
    "9",  // 0xED66 9
    "10",  // 0xED67 10
    "11",  // 0xED68 11
    "12",  // 0xED69 12
    "1",  // 0xED6A 1
    "2",  // 0xED6B 2
    "3",  // 0xED6C 3
    "4",  // 0xED6D 4
    "5",  // 0xED6E 5
    "6",  // 0xED6F 6
    "7",  // 0xED70 7
    "8",  // 0xED71 8
    "9",  // 0xED72 9
    "10",  // 0xED73 10
    "11",  // 0xED74 11
    "12",  // 0xED75 12
};

const char* const kTableC[7] = {
    "\x8A\x94",  // 0x9873 株
    "\x97\x4C",  // 0x9874 有
    "\x8E\xD0",  // 0x9875 社
    "\x8D\xE0",  // 0x9876 財
    "\x8A\x77",  // 0x9877 学
    "\x88\xE3",  // 0x9878 医
    "\x8F\x40",  // 0x9879 宗
};

constexpr unsigned kTableAFirst = 0xEBA0;
constexpr unsigned kTableBFirst = 0xED40;
constexpr unsigned kTableCFirst = 0x9873;

template <unsigned N>
const char* Lookup(const char* const (&table)[N], unsigned first, unsigned code) {
  return code >= first && code - first < N ? table[code - first] : nullptr;
}

}  // namespace

std::string_view OrganizerCodeText(unsigned code) {
  if (code == 0xEB5B) return "FAX";
  if (code == 0xEF81) return "\x94\xE9";  // 秘
  const char* text = Lookup(kTableA, kTableAFirst, code);
  if (!text) text = Lookup(kTableB, kTableBFirst, code);
  if (!text) text = Lookup(kTableC, kTableCFirst, code);
  return text ? std::string_view(text) : std::string_view();
}

}  // namespace AddressText
