#!/usr/bin/env python3
"""Writes the seed inputs in corpus/<target>/: small valid inputs built byte by byte."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FIRST_SUNDAY = 22933.0  # 14.10.1962


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def record(date, numbers, bonus, eighth=0):
    return struct.pack("<d", date) + bytes(numbers) + bytes([bonus, eighth])


def history(count):
    draws = []
    for i in range(count):
        numbers = sorted({(i * 7 + k * 11) % 45 + 1 for k in range(6)})
        while len(numbers) < 6:
            numbers = sorted(set(numbers) | {(numbers[-1] % 45) + 1})
        bonus = next(n for n in range(1, 46) if n not in numbers)
        draws.append(record(FIRST_SUNDAY + 7 * i, numbers, bonus))
    return b"".join(draws)


def choices(operations, boxes=0, check_kind=0, check=0, start=0, steps=0x22, lauf=200,
            seed=12345, threshold=3, tips=(3, 9, 17, 22, 31, 40, 5, 6, 7, 8, 9, 10), entry=0xA0):
    spins = bytes([0, 79, 159, 3, 0, 0, 2, 0, 11])  # the design positions
    return (struct.pack("<HI", operations, boxes) + spins + bytes([check_kind]) +
            struct.pack("<HHBHIB", check, start, steps, lauf, seed, threshold) + bytes(tips) +
            bytes([entry]))


# history_form: options, then the history file.
ALL = 0x3FFF
write("history_form", "all-ten-draws", choices(ALL) + history(10))
write("history_form", "statistics-only", choices(0x001F, boxes=1 << 15) + history(30))
write("history_form", "damaged-records",
      choices(ALL, check_kind=1, check=100) + history(3) +
      struct.pack("<Q", 0x7FF8000000000000) + bytes(8) +
      record(1e300, [99, 0, 255, 1, 2, 3], 46, 9) + record(-5.5, [45] * 6, 45) + b"\x01\x02\x03")
write("history_form", "empty-history", choices(0x8000 | ALL))
write("history_form", "search-generator", choices(0x0300, threshold=0, seed=7) + history(52))

# reply_parser: reply bodies.
write("reply_parser", "good", "09.10.2022,4,11,19,26,38,42,7;")
write("reply_parser", "trailing", "16.10.2022,1,2,3,4,5,45,44;\r\n<html></html>")
write("reply_parser", "out-of-range", "x,0,11,19,26,38,46,7;")
write("reply_parser", "no-draw", "Datum nicht gefunden")

# tip_file: tip files.
write("tip_file", "two-tips", "3,9,17,22,31,40\r\n1,2,3,4,5,6\r\n")
write("tip_file", "mixed-line-ends", "07,8,9,10,11,12\n\r45,44,43,42,41,40\r,,,,,\r\n1,2,3,4,5,6,7,8\n")
write("tip_file", "twelve-tips", "".join(f"{t},{t+1},{t+2},{t+3},{t+4},{t+5}\r\n" for t in range(1, 13)))

# settings_reg: registry files.
KEY = "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]"
write("settings_reg", "settings",
      "Windows Registry Editor Version 5.00\r\n\r\n" + KEY + "\r\n"
      '"Chekcbox1"=dword:00000001\r\n"UpDown7"=dword:00000064\r\n"height"=dword:000001d2\r\n'
      '"Edit1"="3"\r\n"Edit2"="09"\r\n"ProxyHostEdit"="proxy.local"\r\n'
      '"ProxyPortEdit"="8080"\r\n"DateTimePicker2"=hex:00,00,00,00,40,65,d6,40\r\n'
      '"FileNameEdit"=hex(1):4c,00,f6,00,74,00,74,00,6f,00,00,00\r\n'
      '"Other"=hex(7):61,00,00,00,\\\r\n  00,00\r\n@="default"\r\n\r\n')
write("settings_reg", "bom-lf",
      "\ufeffWindows Registry Editor Version 5.00\n\n" + KEY + "\n"
      '"URLEdit"="a \\"quoted\\" \\\\ text"\n"width"=dword:FFFFFFFF\n; comment\n')

# tip_cells: steps of an operation byte and its data.
def text(s):
    b = s.encode("utf-8")
    return bytes([len(b)]) + b

write("tip_cells", "cells", bytes([0, 0, 0]) + text("7") + bytes([0x80, 1, 5]) + text(" +045") +
      bytes([5, 0]) + bytes([4]) + text("-2147483648"))
write("tip_cells", "lucky-and-search", bytes([1]) + text("12345") + bytes([0x81]) + text("99") +
      bytes([10]) + bytes([2]) + text("3") + bytes([2]) + text("abc"))
write("tip_cells", "entry", bytes([0x83]) + struct.pack("<H", 3) + bytes([9, 3, 9, 17, 22, 31, 40, 7, 5]) +
      bytes([0xC3]) + struct.pack("<d", 46400.7) + bytes(9) + bytes([6, 0x86]))

# server_query: a request target, then a draws file.
write("server_query", "sample", "/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221009")
write("server_query", "file",
      "/zahlen/lotto_neu.asp?Datum=2022%31009&Programm=Varo\n"
      "09.10.2022,4,11,19,26,38,42,7,10;\r\n\r\n16.10.2022,1,2,3,4,5,6,7,0;\n")
write("server_query", "bad", "/zahlen/lotto_neu.asp?Programm=Varo&Programm=Varo&Datum=2022100\n"
      "32.01.2022,1,2,3,4,5,6,7,0;\n")

# draw_file: draw files as players have them.
write("draw_file", "export", "06.11.2022,4,11,19,26,38,42,7,10;\r\n13.11.2022,45,1,9,2,33,8,17,0;\r\n")
write("draw_file", "csv-header-bom",
      "\ufeffDatum;Tag;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n06.11.2022;So;4;11;19;26;38;42;7\n"
      "13.11.2022;So;45;1;9;2;33;8;46\n\n20.11.2022;So;1;1;2;3;4;5;6\n")
write("draw_file", "tabs-iso", "2022-11-06\t4\t11\t19\t26\t38\t42\n2022-11-13\t45\t1\t9\t2\t33\t8\n")
with open(os.path.join(HERE, "corpus", "draw_file", "cp1252-two-digit-years"), "wb") as f:
    f.write(b"Ziehung;Datum;a;b;c;d;e;f;Zus\xe4tzlich\r\n1;02.01.55;1;5;12;17;30;36;22\r\n"
            b"2;09.01.55;\"3\";\"9\";\"14\";\"20\";\"33\";\"35\";\"1\"\r\n")
