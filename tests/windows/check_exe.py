#!/usr/bin/python3
"""Checks the Windows program file: usage: check_exe.py EXE VERSION.

A GUI program that imports Windows' own DLLs only (InitCommonControls from
comctl32 among them, and from ole32 the COM calls that reach the
accessibility annotation service), with its version record in French, its icon at 32 and
16 pixels in 16 colours, and its manifest (per-monitor DPI v2, common
controls 6). Prints one line per check and fails on the first that does not hold.
"""
import sys
import xml.etree.ElementTree as ElementTree

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "ole32.dll", "oleaut32.dll", "oleacc.dll", "uxtheme.dll"}


def check(condition, what, seen):
    if not condition:
        sys.exit(f"FAIL {what}: {seen}")
    print(f"ok   {what}")


def resources(pe, type_name):
    """The (name, language, bytes) of every resource of one type."""
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != pefile.RESOURCE_TYPE[type_name]:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                yield str(name.name) if name.name else name.id, language.id, data


def version_text(most, least):
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def check_imports(pe):
    imports = {entry.dll.decode().lower(): {i.name.decode() for i in entry.imports if i.name}
               for entry in pe.DIRECTORY_ENTRY_IMPORT}
    check(set(imports) <= SYSTEM_DLLS, "imports Windows' own DLLs only", sorted(imports))
    check("InitCommonControls" in imports.get("comctl32.dll", ()), "imports InitCommonControls from comctl32",
          sorted(imports.get("comctl32.dll", ())))
    check({"CoInitializeEx", "CoCreateInstance"} <= imports.get("ole32.dll", set()),
          "imports CoInitializeEx and CoCreateInstance from ole32", sorted(imports.get("ole32.dll", ())))


def check_version(pe, version):
    info = pe.VS_FIXEDFILEINFO[0]
    check(version_text(info.FileVersionMS, info.FileVersionLS) == version, f"file version {version}",
          version_text(info.FileVersionMS, info.FileVersionLS))
    check(version_text(info.ProductVersionMS, info.ProductVersionLS) == version, f"product version {version}",
          version_text(info.ProductVersionMS, info.ProductVersionLS))
    tables = [table for entry in pe.FileInfo[0] if entry.Key == b"StringFileInfo" for table in entry.StringTable]
    check([table.LangID for table in tables] == [b"040C04B0"], "strings in French (0x040C), Unicode",
          [table.LangID for table in tables])
    strings = {key.decode(): value.decode() for key, value in tables[0].entries.items()}
    check(strings.get("FileVersion") == version and strings.get("ProductVersion") == version,
          "version strings", strings)
    check(strings.get("FileDescription") == "Calcul de ZOLK", "description: the product's name",
          strings.get("FileDescription"))
    check(strings.get("OriginalFilename") == "calcul-de-zolk.exe", "original file name",
          strings.get("OriginalFilename"))
    translations = [var.entry.get(b"Translation") for entry in pe.FileInfo[0] if entry.Key == b"VarFileInfo"
                    for var in entry.Var]
    check(translations == ["0x040c 0x04b0"], "translation: French, Unicode", translations)
    languages = {language for _, language, _ in resources(pe, "RT_VERSION")}
    check(languages == {0x040C}, "version record's language 0x040C", languages)


def check_icons(pe):
    groups = list(resources(pe, "RT_GROUP_ICON"))
    check([name for name, _, _ in groups] == ["IDI_ICON1"], "one icon group, IDI_ICON1", groups)
    data = groups[0][2]
    images = sorted((data[6 + 14 * i], data[6 + 14 * i + 6]) for i in range(data[4]))  # (size, bits a pixel)
    check(images == [(16, 4), (32, 4)], "icons of 16 and 32 pixels at 4 bits a pixel", images)


def check_manifest(pe):
    manifests = list(resources(pe, "RT_MANIFEST"))
    check([name for name, _, _ in manifests] == [1], "one manifest, for the process", manifests)
    root = ElementTree.fromstring(manifests[0][2])
    awareness = [element.text for element in root.iter() if element.tag.endswith("}dpiAwareness")]
    check(awareness == ["PerMonitorV2"], "manifest: per-monitor DPI v2", awareness)
    controls = [(element.get("name"), element.get("version")) for element in root.iter()
                if element.tag.endswith("}assemblyIdentity")]
    check(("Microsoft.Windows.Common-Controls", "6.0.0.0") in controls, "manifest: common controls 6", controls)


def main():
    exe, version = sys.argv[1], sys.argv[2]
    pe = pefile.PE(exe)
    check(pe.OPTIONAL_HEADER.Magic == 0x20B, "PE32+ (64-bit)", hex(pe.OPTIONAL_HEADER.Magic))
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"], "GUI subsystem",
          pe.OPTIONAL_HEADER.Subsystem)
    check_imports(pe)
    check_version(pe, version)
    check_icons(pe)
    check_manifest(pe)


if __name__ == "__main__":
    main()
