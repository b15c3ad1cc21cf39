#!/usr/bin/env bash
# The NSIS installer under Wine: it carries a version record; a silent
# install puts the program, its licence and third-party notices in Program
# Files with a Start-menu shortcut and an entry in Apps & features (its
# values of the right types); installing again over it leaves one entry and a
# working program; a silent uninstall takes it all away again, registry keys
# included. With ZOLK_CHECK_INSTALLED=SCRIPT, SCRIPT FOLDER also checks the
# installed folder.
#   installer_test.sh INSTALLER.exe VERSION
# Runs in an X session of its own (tests/support/x_session.sh) with
# WINEPREFIX set. Every wait polls the state it needs, up to a deadline, and
# says what it saw.
set -uo pipefail # no -e: every check runs and counts its failure; the last line gives the count
installer=$1 version=$2

passes=0 failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}" >"$work/seen" 2>&1; then
        passes=$((passes + 1))
        echo "ok   $1"
    else
        failures=$((failures + 1))
        echo "FAIL $1: $(head -c 300 "$work/seen")"
    fi
}
# shellcheck source=../support/wait_for.sh
source "$(dirname "$0")/../support/wait_for.sh"
work=$(mktemp -d)
# Wine processes left behind end before the X session does.
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

folder="$WINEPREFIX/drive_c/Program Files/Calcul de ZOLK"
program="C:\\Program Files\\Calcul de ZOLK\\calcul-de-zolk.exe"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Calcul de ZOLK'
shortcut() { find "$WINEPREFIX/drive_c" -name 'Calcul de ZOLK.lnk' -path '*Start Menu*'; }

is_64_bit_pe() {
    /usr/bin/python3 -c 'import pefile, sys; sys.exit(pefile.PE(sys.argv[1], fast_load=True).OPTIONAL_HEADER.Magic != 0x20B)' "$1"
}
check "the installer is a 64-bit program (PE32+)" is_64_bit_pe "$installer"

installer_version() {
    /usr/bin/python3 - "$1" "$version" <<'EOF'
import sys, pefile
pe = pefile.PE(sys.argv[1])
strings = {key.decode(): value.decode() for entry in pe.FileInfo[0] if entry.Key == b"StringFileInfo"
           for table in entry.StringTable for key, value in table.entries.items()}
for key, value in (("ProductName", "Calcul de ZOLK"), ("ProductVersion", sys.argv[2]), ("FileVersion", sys.argv[2])):
    if strings.get(key) != value:
        sys.exit(f"{key}: {strings.get(key)!r}, not {value!r}; all: {strings}")
if not strings.get("CompanyName") or not strings.get("FileDescription"):
    sys.exit(f"no CompanyName or FileDescription: {strings}")
EOF
}
check "the installer's version record" installer_version "$installer"

check "silent install" wine "$installer" /S
# Installing the same version again over itself: the installer removes the
# old one first, silently.
check "silent install again, over itself" wine "$installer" /S
entries() { wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | grep -c 'Calcul de ZOLK'; }
check "one Apps & features entry after two installs" test "$(entries)" -eq 1
check "the licence next to the program" test -s "$folder/LICENSE.txt"
check "the third-party notices next to the program" grep -q "GCC Runtime Library Exception" "$folder/THIRD-PARTY-NOTICES.txt"
if [[ -n ${ZOLK_CHECK_INSTALLED:-} ]]; then
    check "the installed files pass $(basename "$ZOLK_CHECK_INSTALLED")" "$ZOLK_CHECK_INSTALLED" "$folder"
fi
check "the program in Program Files" test -f "$folder/calcul-de-zolk.exe"
check "its uninstaller" test -f "$folder/Uninstall.exe"
check "a Start-menu shortcut" test -n "$(shortcut)"
wine reg query "$key" >"$work/key" 2>&1
has_value() { grep -E "^\s+$1\s+REG_SZ\s+$2" "$work/key" || { cat "$work/key"; return 1; }; }
check "Apps & features: the name" has_value DisplayName "Calcul de ZOLK"
check "Apps & features: the version" has_value DisplayVersion "$version\s*$"
check "Apps & features: the icon" has_value DisplayIcon '.*calcul-de-zolk\.exe'
check "Apps & features: the uninstaller" has_value UninstallString '.*Uninstall\.exe'
check "Apps & features: where it is installed" has_value InstallLocation '.*Calcul de ZOLK'
has_dword() { grep -E "^\s+$1\s+REG_DWORD\s+$2" "$work/key" || { cat "$work/key"; return 1; }; }
check "Apps & features: NoModify, a DWORD" has_dword NoModify 0x1
check "Apps & features: NoRepair, a DWORD" has_dword NoRepair 0x1
check "Apps & features: its size, a DWORD" has_dword EstimatedSize '0x[1-9a-f][0-9a-f]+'

wine "$program" &
program_pid=$!
window() { xdotool search --onlyvisible --name '^Calcul de ZOLK$' | head -1; }
window_shown() { [[ -n $(window) ]] || { echo "no visible window titled Calcul de ZOLK"; return 1; }; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null || { echo "process $program_pid is still there"; return 1; }; }
check "the installed program shows its window" wait_for 30 "the window" window_shown
check "Alt+F4 closes it" xdotool windowactivate --sync "$(window)" key alt+F4
check "the installed program ends" wait_for 30 "the program to end" program_ended

# The uninstaller copies itself to a temporary folder and returns at once:
# what it removes is polled for.
check "silent uninstall starts" wine "$folder/Uninstall.exe" /S
folder_gone() { [[ ! -e $folder ]] || { echo "$folder still holds: $(ls "$folder")"; return 1; }; }
shortcut_gone() { ! shortcut | grep .; }
key_gone() { ! wine reg query "$key" 2>&1; }
check "the program folder is gone" wait_for 60 "the program folder to go" folder_gone
check "the shortcut is gone" wait_for 60 "the shortcut to go" shortcut_gone
check "the Apps & features entry is gone" wait_for 60 "the uninstall key to go" key_gone
vendor_key_gone() { ! wine reg query "HKLM\\Software\\L'équipe ZOLK" 2>&1; }
check "no key under the vendor's name is left" wait_for 60 "the vendor's key to go" vendor_key_gone

echo "$passes passed, $failures failed"
((failures == 0))
