#!/usr/bin/env bash
# Signs a Windows file in place with Authenticode (SHA-256), through Debian's
# osslsigncode, when a certificate is given; does nothing otherwise.
#   ZOLK_SIGN_PKCS12=CERT.p12 ZOLK_SIGN_PASSWORD_FILE=FILE [ZOLK_SIGN_TIMESTAMP_URL=URL] sign-windows.sh BUILD_DIR FILE.exe
#   sign-windows.sh --check    says whether the artefacts will be signed
# BUILD_DIR is the configured build whose facts the signature shows
# (scripts/fact.sh).
# The password is read by osslsigncode from its file (-readpass): it never
# reaches a command line, this script's output or a log.
# The build runs this on the program before packing, and makensis on the
# uninstaller and on the installer (!uninstfinalize, !finalize).
set -euo pipefail
usage() { echo "usage: sign-windows.sh BUILD_DIR FILE.exe | --check"; }
[[ $# -eq 2 || ( $# -eq 1 && $1 == --check ) ]] || { usage >&2; exit 2; }

if [[ -z ${ZOLK_SIGN_PKCS12:-} ]]; then
    [[ $1 == --check ]] && echo "ZOLK_SIGN_PKCS12 is not set: the Windows program, installer and uninstaller are unsigned"
    exit 0
fi
[[ -r $ZOLK_SIGN_PKCS12 ]] || { echo "sign-windows: cannot read ZOLK_SIGN_PKCS12=$ZOLK_SIGN_PKCS12" >&2; exit 1; }
[[ -n ${ZOLK_SIGN_PASSWORD_FILE:-} && -r $ZOLK_SIGN_PASSWORD_FILE ]] ||
    { echo "sign-windows: ZOLK_SIGN_PASSWORD_FILE must name a readable file holding the password" >&2; exit 1; }
if [[ $1 == --check ]]; then
    echo "signing with $ZOLK_SIGN_PKCS12${ZOLK_SIGN_TIMESTAMP_URL:+, time-stamped by $ZOLK_SIGN_TIMESTAMP_URL}"
    exit 0
fi
build_dir=$1
file=$2
[[ -f $file ]] || { echo "sign-windows: no file $file" >&2; exit 1; }

here=$(dirname "$0")
# The name the signature shows, from the product's facts; and no address
# (osslsigncode's -i), since the product has none.
name=$("$here/fact.sh" "$build_dir" ZOLK_DISPLAY_NAME)
arguments=(sign -pkcs12 "$ZOLK_SIGN_PKCS12" -readpass "$ZOLK_SIGN_PASSWORD_FILE" -h sha256 -n "$name")
[[ -n ${ZOLK_SIGN_TIMESTAMP_URL:-} ]] && arguments+=(-ts "$ZOLK_SIGN_TIMESTAMP_URL")
signed=$(mktemp "$file.XXXXXX")
log=$(mktemp)
trap 'rm -f "$signed" "$log"' EXIT
rm -f "$signed"
if ! osslsigncode "${arguments[@]}" -in "$file" -out "$signed" >"$log" 2>&1; then
    echo "sign-windows: osslsigncode could not sign $file:" >&2
    cat "$log" >&2
    exit 1
fi
mv "$signed" "$file"
echo "signed $(basename "$file")"
