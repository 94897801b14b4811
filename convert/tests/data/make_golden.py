#!/usr/bin/env python3
# Writes the plain CSV golden files from the written forms, independently of
# the C++ encoders: two one-day schedules under a field-name line, in every
# quoting mode (1 standard, 2 all quoted, 3 bare) and line-break mode
# (1 LF, 2 space). Run it from this folder; the files are checked in.
names = ["設定日", "開始時刻", "終了時刻", "内容", "チェック日", "アラーム時刻",
         "シークレット", "バーの色", "保留"]
T, V = "text", "value"
records = [
    [(V, "1998/07/10"), (V, "09:00"), (V, "10:30"),
     (T, '会議 "定例" A,B\r\n二行目'), (V, ""), (V, "15分前"), (V, "*"),
     (V, "255"), (V, "0")],
    [(V, "1998/07/11"), (V, ""), (V, ""), (T, ""), (V, "1998/07/12"),
     (V, ""), (V, " "), (V, "16711680"), (V, "1")],
]

def field(kind, value, mode):
    if kind == T:
        if mode == 1:
            return '"' + value.replace('"', '""') + '"'
        if mode == 2:
            return '"' + value + '"'
        return value
    return '"' + value + '"' if mode == 2 else value

def line(fields, mode, breaks):
    text = ",".join(field(k, v, mode) for k, v in fields)
    return text.replace("\r\n", "\n" if breaks == 1 else " ") + "\r\n"

for mode in (1, 2, 3):
    for breaks in (1, 2):
        out = line([(T, n) for n in names], mode, breaks)
        out += "".join(line(r, mode, breaks) for r in records)
        with open(f"oneday_q{mode}_b{breaks}.csv", "wb") as f:
            f.write(out.encode("cp932"))
