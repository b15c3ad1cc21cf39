#!/usr/bin/env bash
# Signing with a throwaway certificate, made here by openssl: cpack packs the
# build again with ZOLK_SIGN_PKCS12 and ZOLK_SIGN_PASSWORD_FILE set; then
# osslsigncode finds a valid SHA-256 Authenticode signature chained to that
# certificate on the program (in the zip), on the installer and, once
# installed, on the uninstaller; the signatures name no address but reserved
# ones; the password shows nowhere in what the build
# printed or logged; and the signed installer still installs, starts the
# program and uninstalls (installer_test.sh).
#   signing_test.sh BUILD_DIR VERSION WINDOW_TEXTS.exe
# Runs in an X session of its own (tests/support/x_session.sh) with
# WINEPREFIX set.
set -euo pipefail
build_dir=$1 version=$2 window_texts=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=calcul-de-zolk-$version-win64

echo "== a throwaway code-signing certificate"
openssl rand -hex 24 >"$work/password"
password=$(cat "$work/password")
openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -nodes -keyout "$work/key.pem" -out "$work/certificate.pem" \
    -subj "/CN=Calcul de ZOLK test signer/O=Throwaway" -addext "extendedKeyUsage=codeSigning" \
    -addext "keyUsage=digitalSignature" 2>"$work/openssl.log"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" -out "$work/signer.p12" \
    -passout "file:$work/password"

echo "== packing, signed"
packages=$work/packages
export ZOLK_SIGN_PKCS12=$work/signer.p12 ZOLK_SIGN_PASSWORD_FILE=$work/password
unset ZOLK_SIGN_TIMESTAMP_URL
(cd "$build_dir" && cpack -G "NSIS;ZIP" -B "$packages" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
}
cat "$work/cpack.log"
for output in "$work/cpack.log" "$build_dir/_CPack_Packages/win64/NSIS/project.nsi" "$build_dir/CPackConfig.cmake"; do
    [[ -f $output ]] || { echo "FAIL no $output to look for the password in"; exit 1; }
    if grep -qF "$password" "$output"; then
        echo "FAIL the password is in $output"
        exit 1
    fi
done
echo "ok   the password is in neither cpack's and makensis's output nor the NSIS script"

verify() { # verify WHAT FILE
    if osslsigncode verify -CAfile "$work/certificate.pem" -in "$2" >"$work/verify.log" 2>&1 &&
        grep -q "Signature verification: ok" "$work/verify.log" &&
        grep -qi "Message digest algorithm *: *SHA256" "$work/verify.log" &&
        grep -q "Calcul de ZOLK test signer" "$work/verify.log"; then
        echo "ok   $1 carries a valid SHA-256 signature by the test certificate"
    else
        echo "FAIL $1 ($2):"
        cat "$work/verify.log"
        return 1
    fi
}
installer=$packages/$name.exe
verify "the installer" "$installer"
unzip -q -d "$work/zip" "$packages/$name.zip"
verify "the program in the zip" "$work/zip/$name/calcul-de-zolk.exe"

echo "== the signatures name no address of the product's own"
"$here/../support/check_addresses.py" "$installer" "$packages/$name.zip"

echo "== the signed installer under Wine"
# installer_test.sh installs, starts, uninstalls; the uninstaller is checked
# between the two, through ZOLK_CHECK_INSTALLED.
cat >"$work/check_installed.sh" <<EOF
#!/usr/bin/env bash
set -euo pipefail
certificate=$work/certificate.pem
folder="\$1"
osslsigncode verify -CAfile "\$certificate" -in "\$folder/Uninstall.exe" | grep -q "Signature verification: ok"
osslsigncode verify -CAfile "\$certificate" -in "\$folder/calcul-de-zolk.exe" | grep -q "Signature verification: ok"
EOF
chmod +x "$work/check_installed.sh"
ZOLK_CHECK_INSTALLED="$work/check_installed.sh" "$here/installer_test.sh" "$installer" "$version" "$window_texts"
