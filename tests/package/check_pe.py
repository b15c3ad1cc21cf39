#!/usr/bin/python3
"""Checks the version record and icons of a PE file built with the resource script.
    check_pe.py PROGRAM.exe VERSION"""
import sys

import pefile

pe = pefile.PE(sys.argv[1])
expected = sys.argv[2]
info = pe.VS_FIXEDFILEINFO[0]
version = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
assert version(info.FileVersionMS, info.FileVersionLS) == expected, "file version"
assert version(info.ProductVersionMS, info.ProductVersionLS) == expected, "product version"

strings, translations = {}, []
for entry in pe.FileInfo[0]:
    if entry.Key == b"StringFileInfo":
        for table in entry.StringTable:
            assert table.LangID == b"040C04B0", table.LangID
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    elif entry.Key == b"VarFileInfo":
        for var in entry.Var:
            translations += [var.entry[b"Translation"]]
assert strings["FileDescription"] == "Calcul de ZOLK" and strings["FileVersion"] == expected, strings
assert strings["ProductVersion"] == expected and strings["OriginalFilename"] == "calcul-de-zolk.exe", strings
assert translations == ["0x040c 0x04b0"], translations

languages, icons = set(), []
for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    for name in kind.directory.entries:
        for language in name.directory.entries:
            languages.add(language.id)
            if kind.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]:
                assert str(name.name) == "IDI_ICON1", name.name
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                icons = [(data[6 + 14 * i], data[6 + 14 * i + 6]) for i in range(data[4])]
assert sorted(icons) == [(16, 4), (32, 4)], icons  # (size, bits a pixel)
print(f"PE: version {expected}, French (0x040C), icons {icons}, languages {sorted(hex(l) for l in languages)}")
