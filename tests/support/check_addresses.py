#!/usr/bin/python3
"""Fails when an artefact names, as the product's own, a web or mail address
or a reverse-DNS id on a domain the project does not hold. The project holds
no domain, so the only hosts allowed are those reserved never to belong to
anyone (RFC 2606, RFC 6761): example.com, example.net, example.org and the
.example, .invalid, .test and .localhost names.

  check_addresses.py ARTEFACT...   each a .deb, a .zip, an .exe, a .gz or any other file
  check_addresses.py --self-test   the checker against artefacts made to fail and to pass

Everything in an artefact is read: a .deb's control fields and files, a
zip's members, the files and script packed in an NSIS installer (through
7-Zip), gzip'd files unpacked, and every ASCII and UTF-16 text in binaries
(a program's version record, a signature's "more information" address).
What is not the product's own is left aside, each for its reason below; the
third-party notices keep their authors' real addresses. An artefact that is
missing or in which nothing could be read is a failure."""
import gzip
import io
import lzma
import os
import re
import shutil
import subprocess
import sys
import struct
import tarfile
import tempfile
import zipfile

RESERVED_DOMAINS = ("example.com", "example.net", "example.org")
RESERVED_TOP_LEVEL = ("example", "invalid", "test", "localhost")

# The notices of what the Windows program links in: their authors' addresses.
THIRD_PARTY_NOTICES = "THIRD-PARTY-NOTICES.txt"
# Addresses that name no one's site: an XML vocabulary's namespace, and the
# Debian copyright file's format, which its first field must name.
NOT_ADDRESSES = (
    re.compile(r'xmlns(?::\w+)?="[^"]*"'),
    re.compile(r"^Format: https://www\.debian\.org/doc/packaging-manuals/copyright-format/1\.0/$", re.M),
)
# Written in by the tools, not by us: by NSIS into every installer, in the
# message it shows when the installer's data is damaged; and by the C++
# runtime the Windows program links in statically, in a message of its own
# (GCC 14's libstdc++, Debian 13's mingw-w64). The tools' pages, not ours.
TOOL_ADDRESSES = (
    "http://nsis.sf.net/NSIS_Error",
    "not enough space for format expansion (Please submit full bug report at https://gcc.gnu.org/bugs/)",
)

# A host has a dot: "https://H" alone is a program's code, which builds a
# library's message out of immediate values, not an address.
URL = re.compile(r"\b[A-Za-z][A-Za-z0-9+.-]*://(?:[^/\s\"'<>@]*@)?((?:[A-Za-z0-9-]+\.)+[A-Za-z0-9-]+)")
MAIL = re.compile(r"[A-Za-z0-9._%+-]+@((?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,})\b")
NSIS_MAGIC = b"\xef\xbe\xad\xdeNullsoftInst"
METAINFO_ID = re.compile(r"<id>([^<]+)</id>")


def nsis_first_header(data):
    """Where an NSIS installer's data starts in DATA, with its first header
    (flags, then the magic); None when DATA holds none."""
    at = data.find(NSIS_MAGIC) - 4
    return at if at >= 0 else None


def outside_packed(data, at):
    """DATA but for the NSIS installer's packed data at AT (its first header,
    then the compressed script and files, to the end of their checksum), which
    is read unpacked: in compressed bytes, chance makes runs that read as
    addresses ("7Y@cu.qjy" in one build). The program before it and a
    signature after it are read as they are."""
    length = struct.unpack_from("<I", data, at + 24)[0]
    # A NUL between the two parts: no run of text joins across the cut.
    return data[:at] + b"\0" + data[at + length :]


def reserved(host):
    host = host.lower().rstrip(".")
    labels = host.split(".")
    return labels[-1] in RESERVED_TOP_LEVEL or any(host == d or host.endswith("." + d) for d in RESERVED_DOMAINS)


def texts(data):
    """The ASCII and the UTF-16 (little-endian) texts in DATA, four characters or more."""
    ascii_runs = [run.decode("ascii") for run in re.findall(rb"[\x20-\x7e\t\n\r]{4,}", data)]
    utf16_runs = [run.decode("utf-16-le") for run in re.findall(rb"(?:[\x20-\x7e]\x00){4,}", data)]
    return "\n".join(ascii_runs + utf16_runs)


def own_addresses(name, data):
    """The addresses in the file NAME holding DATA that are neither reserved nor left aside."""
    text = texts(data)
    for pattern in NOT_ADDRESSES:
        text = pattern.sub("", text)
    for address in TOOL_ADDRESSES:
        text = text.replace(address, "")
    found = [match.group(0) for match in URL.finditer(text) if not reserved(match.group(1))]
    found += [match.group(0) for match in MAIL.finditer(text) if not reserved(match.group(1))]
    # A reverse-DNS id names its domain backwards: org.example.X is example.org's.
    ids = METAINFO_ID.findall(text) if name.endswith(".metainfo.xml") else []
    if "/applications/" in name and name.endswith(".desktop"):
        ids.append(os.path.basename(name)[: -len(".desktop")])
    for app_id in ids:
        labels = app_id.split(".")
        if not reserved(".".join(reversed(labels[:2]))):
            found.append(f"the id {app_id}")
    return found


class Reader:
    """Walks an artefact down to its files, and keeps what it found."""

    def __init__(self):
        self.files = 0
        self.findings = []
        self.left_aside = []

    def file(self, name, data):
        base = os.path.basename(name.rsplit("!", 1)[-1])
        if base == THIRD_PARTY_NOTICES:
            self.left_aside.append(name)
            return
        if base.endswith(".gz"):
            self.file(name[: -len(".gz")], gzip.decompress(data))
            return
        if base.endswith(".zip"):
            with zipfile.ZipFile(io.BytesIO(data)) as archive:
                for member in archive.infolist():
                    if not member.is_dir():
                        self.file(f"{name}!{member.filename}", archive.read(member))
            return
        if base.endswith(".deb"):
            self.deb(name, data)
            return
        self.files += 1
        installer_at = nsis_first_header(data) if base.endswith(".exe") else None
        raw = data if installer_at is None else outside_packed(data, installer_at)
        self.findings += [f"{name}: {address}" for address in own_addresses(name, raw)]
        if installer_at is not None:
            self.nsis_script(name, data, installer_at)
            self.nsis_files(name, data)

    def deb(self, name, data):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "package.deb")
            with open(path, "wb") as deb:
                deb.write(data)
            self.file(f"{name}!control", run(["dpkg-deb", "--field", path]))
            with tarfile.open(fileobj=io.BytesIO(run(["dpkg-deb", "--fsys-tarfile", path]))) as tree:
                for member in tree.getmembers():
                    if member.isfile():
                        self.file(f"{name}!{member.name}", tree.extractfile(member).read())

    def nsis_script(self, name, data, at):
        """The installer's script (its texts, registry values, version record), the
        first block of its data at AT, which is one LZMA stream (SetCompressor /SOLID lzma)."""
        header_size = struct.unpack_from("<I", data, at + 20)[0]
        properties, dictionary = struct.unpack_from("<BI", data, at + 28)
        if properties >= 9 * 5 * 5:
            self.findings.append(f"{name}: its data is not one LZMA stream, and its script cannot be read")
            return
        lzma1 = {"id": lzma.FILTER_LZMA1, "dict_size": dictionary, "lc": properties % 9,
                 "lp": properties // 9 % 5, "pb": properties // 45}
        stream = lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[lzma1])
        block = stream.decompress(data[at + 33 :], max_length=4 + header_size)
        if len(block) != 4 + header_size or struct.unpack_from("<I", block)[0] != header_size:
            self.findings.append(f"{name}: its script is not where NSIS puts it")
            return
        self.file(f"{name}!script", block[4:])

    def nsis_files(self, name, data):
        """The files the installer installs, which 7-Zip unpacks."""
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "installer.exe")
            with open(path, "wb") as installer:
                installer.write(data)
            run([seven_zip(), "x", "-y", "-tNsis", f"-o{work}/unpacked", path])
            unpacked = 0
            for folder, _, names in os.walk(f"{work}/unpacked"):
                for base in names:
                    member = os.path.join(folder, base)
                    with open(member, "rb") as packed:
                        self.file(f"{name}!{os.path.relpath(member, work + '/unpacked')}", packed.read())
                    unpacked += 1
            if unpacked == 0:
                self.findings.append(f"{name}: 7-Zip found nothing in the installer")


def seven_zip():
    """7-Zip, by the name each Debian release gives it: 7zz on Debian 12, 7z on 13."""
    for name in ("7zz", "7z"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("check_addresses: no 7-Zip (7zz or 7z): scripts/install-deps.sh test installs it")


def run(command):
    result = subprocess.run(command, capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"FAIL {' '.join(command)}: {result.stderr.decode(errors='replace')}")
    return result.stdout


def check(paths):
    """Prints what it read and found; True when no artefact names an address of its own."""
    if not paths:
        print("FAIL no artefact given")
        return False
    passed = True
    for path in paths:
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            print(f"FAIL no artefact {path}")
            passed = False
            continue
        reader = Reader()
        with open(path, "rb") as artefact:
            reader.file(path, artefact.read())
        for finding in reader.findings:
            print(f"FAIL {finding}")
        if reader.files == 0:
            print(f"FAIL nothing read in {path}")
        if reader.findings or reader.files == 0:
            passed = False
            continue
        aside = f"; left aside, third-party notices: {', '.join(reader.left_aside)}" if reader.left_aside else ""
        print(f"ok   {path}: {reader.files} files read, no address but reserved ones{aside}")
    return passed


def self_test():
    """Artefacts made to fail and to pass: the checker must tell them apart."""
    # The made-to-fail addresses are under .zolk, a top-level domain that is
    # neither reserved nor delegated: nobody holds it.
    zipped = io.BytesIO()
    with zipfile.ZipFile(zipped, "w") as archive:
        archive.writestr("p/" + THIRD_PARTY_NOTICES, "Report bugs to https://gcc.gnu.org/bugs/")
        archive.writestr("p/LICENSE.txt", "Copyright © 2026 The authors of Calcul de ZOLK")
    bad_zip = io.BytesIO()
    with zipfile.ZipFile(bad_zip, "w") as archive:
        archive.writestr("p/LICENSE.txt", "Copyright © 2026 Someone <someone@calcul-de-zolk.zolk>")
    must_fail = [
        ("a homepage", "a.metainfo.xml", b'<url type="homepage">https://calcul-de-zolk.zolk</url>'),
        ("a contact in a gzip'd manual page", "a.1.gz", gzip.compress(b".SH AUTEURS\nZOLK <zolk@calcul-de-zolk.zolk>\n")),
        ("a UTF-16 address in a program", "a.exe", b"MZ\0\0" + "https://calcul-de-zolk.zolk".encode("utf-16-le")),
        ("a signature's more-information address", "b.exe", b"\x30\x82\x16\x0ehttp://calcul-de-zolk.zolk\x00"),
        ("an address in a zip member", "a.zip", bad_zip.getvalue()),
        ("a reverse-DNS id", "a.metainfo.xml", b"<id>fr.zolk.CalculDeZolk</id>"),
        ("an address with a user name", "c.txt", b"see ftp://user@calcul-de-zolk.zolk/pub"),
        ("nothing at all", "empty.txt", b""),
        ("the runtime's address out of its message", "f.exe", b"MZ\0\0Please report at https://gcc.gnu.org/bugs/\0"),
    ]
    must_pass = [
        ("a reserved maintainer address", "control", b"Maintainer: A <no-address@calcul-de-zolk.invalid>"),
        ("an example.org address", "d.txt", b"https://www.example.org/x"),
        ("an XML namespace", "icon.svg", b'<svg xmlns="http://www.w3.org/2000/svg"/>'),
        ("the third-party notices", "b.zip", zipped.getvalue()),
        ("a reserved reverse-DNS id", "b.metainfo.xml", b"<id>org.example.CalculDeZolk</id>"),
        (
            "the C++ runtime's own message",
            "e.exe",
            b"MZ\0\0not enough space for format expansion (Please submit full bug report at https://gcc.gnu.org/bugs/):\0",
        ),
    ]
    wrong = []
    with tempfile.TemporaryDirectory() as work, open(os.devnull, "w") as quiet:
        for expected, rows in ((False, must_fail), (True, must_pass)):
            for label, name, data in rows:
                path = os.path.join(work, name)
                with open(path, "wb") as artefact:
                    artefact.write(data)
                stdout, sys.stdout = sys.stdout, quiet
                try:
                    result = check([path])
                finally:
                    sys.stdout = stdout
                if result != expected:
                    wrong.append(f"{label}: {'passed' if result else 'failed'}")
    # The packed data of an installer is left to its unpacked reading; what
    # comes before and after it is read as it is.
    packed = NSIS_MAGIC[:4] + NSIS_MAGIC  # flags, then the magic
    packed += struct.pack("<II", 0, len(packed) + 8 + 11) + b"7Y@cu.qjy\0\0"
    installer = b"MZ https://before.zolk\0" + packed + b"\0https://after.zolk"
    found = own_addresses("i.exe", outside_packed(installer, nsis_first_header(installer)))
    if found != ["https://before.zolk", "https://after.zolk"]:
        wrong.append(f"an installer's packed data: found {found}")
    for row in wrong:
        print(f"FAIL self-test, {row}")
    print(f"{'ok  ' if not wrong else 'FAIL'} the checker tells {len(must_fail)} made-to-fail artefacts "
          f"from {len(must_pass)} made-to-pass ones")
    return not wrong


if __name__ == "__main__":
    sys.exit(0 if (self_test() if sys.argv[1:] == ["--self-test"] else check(sys.argv[1:])) else 1)
