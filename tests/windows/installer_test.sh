#!/usr/bin/env bash
# The NSIS installer under Wine: it carries a version record; a silent
# install, for all users (/S) and for the user alone (/S /CurrentUser), puts
# the program, its licence and third-party notices in Program Files or in
# %LOCALAPPDATA%\Programs, with one shortcut at the top of the Start menu's
# Programs and an entry in Apps & features under HKLM or HKCU (its values of
# the right types), and nothing under the other; installing again over it
# leaves one entry and a working program; a silent uninstall takes it all
# away again, registry keys included. Then through its pages, on a French and
# on an English system: every page and the "already installed" question speak
# the system's language, and the finish page starts the program. With
# ZOLK_CHECK_INSTALLED=SCRIPT, SCRIPT FOLDER also checks the installed folder;
# with ZOLK_SHOTS_DIR=DIR the pages are left there as screenshots.
#   installer_test.sh INSTALLER.exe VERSION WINDOW_TEXTS.exe
# WINDOW_TEXTS.exe is tests/windows/window_texts.cpp. Runs in an X session of
# its own (tests/support/x_session.sh) with WINEPREFIX set. Every wait polls
# the state it needs, up to a deadline, and says what it saw.
set -uo pipefail # no -e: every check runs and counts its failure; the last line gives the count
installer=$1 version=$2 window_texts=$3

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


# The system's language is Wine's: LANG, with a locale the C library knows.
# The test makes the two it needs, so that the host needs none installed.
mkdir -p "$work/locales"
for locale in fr_FR en_US; do
    localedef -i $locale -f UTF-8 "$work/locales/$locale.UTF-8" >"$work/localedef.log" 2>&1 ||
        { echo "FAIL localedef $locale.UTF-8: $(cat "$work/localedef.log")"; exit 1; }
done
french() { LOCPATH=$work/locales LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 "$@"; }
english() { LOCPATH=$work/locales LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 "$@"; }

name='Calcul de ZOLK'
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Calcul de ZOLK'
product_key="Software\\$name"
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
[[ -d $user_dir ]] || { echo "FAIL no Wine user folder $user_dir"; exit 1; }
all_users_folder="$WINEPREFIX/drive_c/Program Files/$name"
all_users_programs="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
user_folder="$user_dir/AppData/Local/Programs/$name"
user_programs="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"

# Every Start-menu entry of ours, anywhere: shortcuts and folders named after
# the program, and any uninstall shortcut.
start_menu_entries() {
    find "$WINEPREFIX/drive_c" -path '*Start Menu*' \( -iname '*zolk*' -o -iname '*uninstall*' -o -iname '*désinstall*' \) |
        LC_ALL=C sort
}
entries() { wine reg query "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" 2>/dev/null | grep -c "Uninstall\\\\$name"; }
no_key() { ! wine reg query "$1" 2>&1; }

# installed_checks MODE ROOT FOLDER PROGRAMS OTHER_ROOT LANGUAGE_ID
# What an installation for MODE (all users or the user) holds.
installed_checks() {
    local mode=$1 root=$2 folder=$3 programs=$4 other=$5 language=$6
    check "$mode: one Apps & features entry under $root" test "$(entries "$root")" -eq 1
    check "$mode: the licence next to the program" test -s "$folder/LICENSE.txt"
    check "$mode: the third-party notices next to the program" grep -q "GCC Runtime Library Exception" "$folder/THIRD-PARTY-NOTICES.txt"
    if [[ -n ${ZOLK_CHECK_INSTALLED:-} ]]; then
        check "$mode: the installed files pass $(basename "$ZOLK_CHECK_INSTALLED")" "$ZOLK_CHECK_INSTALLED" "$folder"
    fi
    check "$mode: the program in $folder" test -f "$folder/calcul-de-zolk.exe"
    check "$mode: its uninstaller" test -f "$folder/Uninstall.exe"
    check "$mode: one Start-menu entry, the shortcut at the top of Programs, named as the program" \
        test "$(start_menu_entries)" = "$programs/$name.lnk"
    # Under load, Wine's reg now and then prints nothing at all: the values
    # are awaited, not read once.
    key_read() { { wine reg query "$root\\$uninstall_key" >"$work/key" 2>&1 && grep -q DisplayName "$work/key"; } || { cat "$work/key"; return 1; }; }
    wait_for 60 "the uninstall key's values" key_read
    has_value() { grep -E "^\s+$1\s+REG_SZ\s+$2" "$work/key" || { cat "$work/key"; return 1; }; }
    has_dword() { grep -E "^\s+$1\s+REG_DWORD\s+$2" "$work/key" || { cat "$work/key"; return 1; }; }
    local windows_folder
    windows_folder=$(winepath -w "$folder" 2>/dev/null)
    check "$mode: Apps & features: the name" has_value DisplayName "$name\s*$"
    check "$mode: Apps & features: the version" has_value DisplayVersion "$version\s*$"
    check "$mode: Apps & features: the icon" has_value DisplayIcon '.*calcul-de-zolk\.exe'
    check "$mode: Apps & features: the uninstaller" has_value UninstallString '.*Uninstall\.exe'
    check "$mode: Apps & features: where it is installed" has_value InstallLocation "$(printf '%s' "$windows_folder" | sed 's/[\\.]/\\&/g')\s*$"
    check "$mode: Apps & features: NoModify, a DWORD" has_dword NoModify 0x1
    check "$mode: Apps & features: NoRepair, a DWORD" has_dword NoRepair 0x1
    check "$mode: Apps & features: its size, a DWORD" has_dword EstimatedSize '0x[1-9a-f][0-9a-f]+'
    wine reg query "$root\\$product_key" >"$work/language" 2>&1
    check "$mode: the language installed in, $language, remembered for the uninstaller" \
        grep -E "Installer Language\s+REG_SZ\s+$language\s*$" "$work/language"
    check "$mode: no entry under $other" no_key "$other\\$uninstall_key"
    check "$mode: no key of the program's own in $other" no_key "$other\\$product_key"
}

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
program_window() { window '^Calcul de ZOLK$'; }
window_shown() { [[ -n $(program_window) ]] || { echo "no visible window titled Calcul de ZOLK"; return 1; }; }
window_gone() { [[ -z $(program_window) ]] || { echo "the window titled Calcul de ZOLK is still there"; return 1; }; }

# runs_and_closes MODE PROGRAM.exe: the installed program shows its window and ends on Alt+F4.
runs_and_closes() {
    wine "$2" &
    local program_pid=$!
    program_ended() { ! kill -0 "$program_pid" 2>/dev/null || { echo "process $program_pid is still there"; return 1; }; }
    check "$1: the installed program shows its window" wait_for 30 "the window" window_shown
    check "$1: Alt+F4 closes it" xdotool windowactivate --sync "$(program_window)" key alt+F4
    check "$1: the installed program ends" wait_for 30 "the program to end" program_ended
}

# uninstalled_checks MODE ROOT FOLDER: the uninstaller copies itself to a
# temporary folder and returns at once: what it removes is polled for.
uninstalled_checks() {
    local mode=$1 root=$2 folder=$3
    folder_gone() { [[ ! -e $folder ]] || { echo "$folder still holds: $(ls "$folder")"; return 1; }; }
    shortcut_gone() { ! start_menu_entries | grep .; }
    key_gone() { no_key "$root\\$uninstall_key"; }
    product_key_gone() { no_key "$root\\$product_key"; }
    check "$mode: the program folder is gone" wait_for 60 "the program folder to go" folder_gone
    check "$mode: the shortcut is gone" wait_for 60 "the shortcut to go" shortcut_gone
    check "$mode: the Apps & features entry is gone" wait_for 60 "the uninstall key to go" key_gone
    check "$mode: no key of the program's own is left" wait_for 60 "the program's key to go" product_key_gone
}

echo "== for all users (/S), on a French system"
check "silent install" french wine "$installer" /S
# Installing the same version again over itself: the installer removes the
# old one first, silently.
check "silent install again, over itself" french wine "$installer" /S
installed_checks "all users" HKLM "$all_users_folder" "$all_users_programs" HKCU 1036
runs_and_closes "all users" "$all_users_folder/calcul-de-zolk.exe"
check "all users: silent uninstall starts" wine "$all_users_folder/Uninstall.exe" /S
uninstalled_checks "all users" HKLM "$all_users_folder"

echo "== for the user alone (/S /CurrentUser), on an English system"
check "silent install for the user" english wine "$installer" /S /CurrentUser
check "silent install for the user again, over itself" english wine "$installer" /S /CurrentUser
installed_checks "the user" HKCU "$user_folder" "$user_programs" HKLM 1033
runs_and_closes "the user" "$user_folder/calcul-de-zolk.exe"
# Told nothing, the uninstaller removes the copy it belongs to.
check "the user: silent uninstall starts" wine "$user_folder/Uninstall.exe" /S
uninstalled_checks "the user" HKCU "$user_folder"

# Through the pages, as a user: what the windows say is read by WINDOW_TEXTS.exe.
shots=${ZOLK_SHOTS_DIR:-$work/shots}
mkdir -p "$shots"
shot() { import -window root "$shots/$1.png"; }
# shows TEXT...: a visible window says each TEXT, and no button bears one of
# the other language's button names ($foreign, whole names).
shows() {
    wine "$window_texts" >"$work/texts" 2>/dev/null
    local text
    for text in "$@"; do
        grep -qF -- "$text" "$work/texts" || { echo "no \"$text\" in: $(tr '\n' '|' <"$work/texts" | tail -c 600)"; return 1; }
    done
    if grep -xE "Button: ($foreign)" "$work/texts"; then
        echo "the other language's buttons in: $(tr '\n' '|' <"$work/texts" | tail -c 600)"
        return 1
    fi
}
# press KEY: into the installer's window, the one whose title starts with $title.
press() {
    local id
    id=$(window "^$title")
    [[ -n $id ]] || { echo "no visible window titled $title"; return 1; }
    xdotool windowactivate --sync "$id" key "$1"
}
installer_gone() { [[ -z $(window "^$title") ]] || { echo "the window titled $title is still there"; return 1; }; }

# through_pages LANGUAGE RUN: the installer run with RUN (french or english),
# page after page, then asked again once installed.
through_pages() {
    local language=$1 run=$2
    echo "== through the pages, on a $language system"
    $run wine "$installer" &
    check "$language: the welcome page" wait_for 60 "the welcome page" shows "window: $title" "$welcome"
    shot "installer-$language-welcome"
    check "$language: Next" press Return
    check "$language: the page to install for all users or for oneself" wait_for 30 "the users page" shows "$users"
    shot "installer-$language-users"
    check "$language: Next" press Return
    check "$language: the folder page" wait_for 30 "the folder page" shows "$directory" 'C:\Program Files\Calcul de ZOLK'
    shot "installer-$language-folder"
    check "$language: Install" press Return
    check "$language: the finish page, offering to start the program" wait_for 60 "the finish page" shows "$finish" "$run_program"
    shot "installer-$language-finish"
    check "$language: Finish, the box to start the program ticked" press Return
    check "$language: the finish page starts the program" wait_for 30 "the program's window" window_shown
    check "$language: Alt+F4 closes it" xdotool windowactivate --sync "$(program_window)" key alt+F4
    check "$language: the program's window goes" wait_for 30 "the program's window to go" window_gone
    check "$language: the installer ends" wait_for 30 "the installer to end" installer_gone
    check "$language: installed for all users" test -f "$all_users_folder/calcul-de-zolk.exe"

    echo "== installed already, on a $language system"
    $run wine "$installer" &
    check "$language: the installer asks whether to uninstall the installed copy" \
        wait_for 60 "the question" shows "window: $title" "$already" "Button: $yes" "Button: $no"
    shot "installer-$language-already-installed"
    check "$language: No" press n
    check "$language: the installer ends on No" wait_for 30 "the installer to end" installer_gone
    check "$language: the installed copy stays, one entry" test "$(entries HKLM)" -eq 1
    check "$language: the installed program stays" test -f "$all_users_folder/calcul-de-zolk.exe"
    check "$language: silent uninstall starts" wine "$all_users_folder/Uninstall.exe" /S
    uninstalled_checks "$language" HKLM "$all_users_folder"
}

title="Installation de $name" foreign='&Next >|Cancel|< &Back|&Install|&Close|&Yes|&No'
welcome="Bienvenue dans le programme d'installation de $name" users="Choix des utilisateurs"
directory="Choisissez le dossier d'installation" finish="Fin de l'installation de $name" run_program="Lancer $name"
already="$name est déjà installé" yes='&Oui' no='&Non'
through_pages French french

title="$name Setup" foreign='&Suivant >|Annuler|< &Précédent|&Installer|&Fermer|&Oui|&Non'
welcome="Welcome to" users="Choose Users" directory="Choose Install Location" finish="Completing" run_program="Run $name"
already="$name is already installed" yes='&Yes' no='&No'
through_pages English english

echo "$passes passed, $failures failed"
((failures == 0))
