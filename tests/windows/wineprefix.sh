#!/usr/bin/env bash
# Makes the Wine prefix the tests run in (WINEPREFIX), once.
set -euo pipefail
[[ -f $WINEPREFIX/system.reg ]] || wineboot -i
wineserver -w
