#!/usr/bin/env python3
# Writes the suite CSV golden files independently of the C++ writer: a text of
# two boxes (one-day schedules, addresses), one record each, in every output
# form 0-4. Tables come from ../KcfTableRows.inc. Run it from this folder.
import re

rows = open("../KcfTableRows.inc", encoding="utf-8").read()
field_rows = re.findall(r'^    "(\w{4}) (\S+) ?(.*)",$', rows.split("kLayoutRows")[0], re.M)
layout_rows = re.findall(r'^    "(.*)",$', rows.split("kLayoutRows")[1], re.M)
fields = {code: (ctype, title) for code, ctype, title in field_rows}
layouts = [row.split() for row in layout_rows]

sample = {
    "SCRT": "*", "TIM1": "19980710090000", "TIM2": "19980710103000",
    "ALRM": "19980710084500", "ALON": "*", "MEM1": '会議 "定例"\r\n二行目',
    "NAME": "山田太郎", "NAPR": "ﾔﾏﾀﾞﾀﾛｳ", "CHK1": "○", "tPID": "1a", "SKIX": "2/3",
    "CLOR": "00FF0000", "TCDY": "19980701      ",
}
boxes = [  # kind, type code, box file, layout per form
    ("SCDL", "SCHEDUL1.BOX", [0, 0, 0, 17, 0]),
    ("ADRS", "ADDRESS1.BOX", [3, 12, 15, 21, 28]),
]

def esc(v, target):
    v = v.replace("\r\n", "\x1f")
    return v.replace('"', '""') if target in (1, 3, 4) else v

def heading(kind, values, target):
    return '"' + kind + '"' + "".join(',"' + esc(v, target) + '"' for v in values) + "\r\n"

def record(values, target):
    return '"D"' + "".join(',"' + esc(v, target) + '"' if v else "," for v in values) + "\r\n"

for target in range(5):
    out = ""
    for code, boxfile, per_form in boxes:
        cols = layouts[per_form[target]]
        m = ["0D", "Korvastelv3.0", "0001"]
        if target == 1:
            m += [code, "BOXFILE", boxfile, "1.1"]
        i = heading("I", cols, target)
        c = heading("C", [fields[x][0] for x in cols], target)
        t = heading("T", [fields[x][1] for x in cols], target)
        mline = heading("M", m, target)
        if target == 1:
            out += mline + i + c + t
        elif target == 2:
            out += i + t
        else:
            out += i + mline + t
        out += record([sample.get(x, "") for x in cols], target)
    if target == 1:
        out += heading("H", ["0D", "Korvastelv3.0", "19980710120000", "0002", "%08x" % 2], target)
    out += "\x1a"
    with open(f"two_boxes_form{target}.kcf", "wb") as f:
        f.write(out.encode("cp932"))
