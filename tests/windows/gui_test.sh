#!/usr/bin/env bash
# The real program under Wine, driven by zolk_windows_driver.exe in an X
# session of its own.
#   [ZOLK_SHOTS_DIR=DIR] gui_test.sh PROGRAM.exe DRIVER.exe [DPI]
# With DPI, the screen's density is DPI dots per inch for the run, instead of
# 96, and the driver checks only what the density changes (--density-only).
# With ZOLK_SHOTS_DIR, a picture of the screen is taken at each moment the
# driver names ("shot NAME" -> DIR/NAME.png, or DIR/dpiDPI/NAME.png).
set -uo pipefail # no -e: the driver's status, through the pipe, is the test's
here=$(dirname "$0")
program=$1 driver=$2 dpi=${3:-} shots=${ZOLK_SHOTS_DIR:-}

run() {
    local shots_arg=() density_arg=()
    # Wine processes left behind end before the X session does.
    trap 'wineserver -k 2>/dev/null' EXIT
    if [[ -n $dpi ]]; then
        # In the test's own prefix (in_prefix.sh), thrown away afterwards.
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null || return 1
        [[ -n $shots ]] && shots=$shots/dpi$dpi
        density_arg=(--density-only)
    fi
    [[ -n $shots ]] && mkdir -p "$shots" && shots_arg=("$(winepath -w "$shots")")
    wine "$driver" "${density_arg[@]}" "$(winepath -w "$program")" "${shots_arg[@]}" | while IFS= read -r line; do
        line=${line%$'\r'}
        echo "$line"
        [[ $line == "shot "* ]] && import -window root "$shots/${line#shot }.png"
    done
    return "${PIPESTATUS[0]}"
}
export -f run
export program driver dpi shots
exec "$here/../support/x_session.sh" bash -c run
