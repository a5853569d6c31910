#!/usr/bin/env bash
# Signing the Windows downloads. With a throwaway certificate made here (self-signed, for code
# signing), tools/windows/paket.sh signs both programs in the zip, the installer, and the
# uninstaller that the installer writes (installed under Wine to get at it); osslsigncode
# verify checks each against that certificate. A wrong password fails and leaves the file as
# it was. The downloads of the build itself are unsigned unless it was configured with a
# certificate.
# Usage: signatur.sh VERSION QUENDREL_EXE STATUS_EXE SYMBOL_ICO SETUP.exe ZIP signiert|unsigniert
#   (CMAKE_COMMAND, STRIP, MAKENSIS and OSSLSIGNCODE as paket.sh takes them)
set -euo pipefail
[ $# -eq 7 ] || {
  echo "Aufruf: $0 VERSION QUENDREL_EXE STATUS_EXE SYMBOL_ICO SETUP.exe ZIP signiert|unsigniert" >&2
  exit 2
}
version=$1 programm=$2 status=$3 symbol=$4 setup=$5 zip=$6 erwartet=$7
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
# The installer test's prefix; the two tests never run at once.
export WINEPREFIX=${QUENDREL_INSTALLER_PREFIX:-$wurzel/build/wine-installer}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cmake=${CMAKE_COMMAND:-cmake}
osslsigncode=${OSSLSIGNCODE:-osslsigncode}
export OSSLSIGNCODE=$osslsigncode

wine() { "$wurzel/tools/windows/wine.sh" "$@" </dev/null; }

fehler=0
pruefe() {  # what is checked, then a command that must succeed
  local was=$1
  shift
  if "$@"; then echo "ok: $was"; else echo "FEHLER: $was"; fehler=$((fehler + 1)); fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; "$wineserver" -w' EXIT

# Signed by the throwaway certificate, and the signature intact.
signiert() {
  local bericht
  bericht=$("$osslsigncode" verify -in "$1" -CAfile "$tmp/zertifikat.pem" 2>&1) &&
    grep -q 'Subject: /CN=Quendrel Wegwerf' <<<"$bericht" &&
    grep -q 'Signature verification: ok' <<<"$bericht"
}
# Whether the file carries a signature at all (verify fails on one without).
hat_signatur() {
  local bericht
  bericht=$("$osslsigncode" verify -in "$1" 2>&1 || true)
  ! grep -q 'No signature found' <<<"$bericht"
}
unsigniert() { ! hat_signatur "$1"; }

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quendrel Wegwerf" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$tmp/schluessel.pem" -out "$tmp/zertifikat.pem" 2>/dev/null
# A password with a space and a quote, handed on through the environment alone.
export QUENDREL_SIGN_PASS="wegwerf 'kennwort' $RANDOM"
openssl pkcs12 -export -inkey "$tmp/schluessel.pem" -in "$tmp/zertifikat.pem" \
  -out "$tmp/wegwerf.pfx" -passout env:QUENDREL_SIGN_PASS

QUENDREL_SIGN_PFX="$tmp/wegwerf.pfx" bash "$wurzel/tools/windows/paket.sh" "$version" \
  "$programm" "$status" "$symbol" "$tmp/arbeit" "$tmp/q.zip" "$tmp/q-setup.exe"
mkdir "$tmp/zip"
(cd "$tmp/zip" && "$cmake" -E tar xf "$tmp/q.zip")
pruefe "quendrel.exe in the zip signed" signiert "$tmp/zip/quendrel.exe"
pruefe "quendrel-status.exe in the zip signed" signiert "$tmp/zip/quendrel-status.exe"
pruefe "installer signed" signiert "$tmp/q-setup.exe"

ziel="$tmp/installiert"
pruefe "signed installer installs" wine "$tmp/q-setup.exe" /S "/D=$(wine winepath -w "$ziel" | tr -d '\r')"
pruefe "installed quendrel.exe is the zip's" cmp -s "$ziel/quendrel.exe" "$tmp/zip/quendrel.exe"
pruefe "uninstaller signed" signiert "$ziel/uninstall.exe"
pruefe "signed uninstaller runs" wine "$ziel/uninstall.exe" /S
"$wineserver" -w
pruefe "signed uninstaller removed the folder" test ! -e "$ziel"

cp "$tmp/zip/quendrel-status.exe" "$tmp/falsch.exe"
cp "$tmp/falsch.exe" "$tmp/falsch-vorher.exe"
pruefe "a wrong password fails" \
  bash -c '! QUENDREL_SIGN_PASS=falsch QUENDREL_SIGN_PFX="$1" "$2" "$3" 2>/dev/null' _ \
  "$tmp/wegwerf.pfx" "$wurzel/tools/windows/signieren.sh" "$tmp/falsch.exe"
pruefe "and leaves the file as it was" cmp -s "$tmp/falsch.exe" "$tmp/falsch-vorher.exe"
# A key without a password, as a signing service may hand one out.
openssl pkcs12 -export -inkey "$tmp/schluessel.pem" -in "$tmp/zertifikat.pem" \
  -out "$tmp/ohne.pfx" -passout pass:
pruefe "a certificate without a password signs" \
  env QUENDREL_SIGN_PASS= QUENDREL_SIGN_PFX="$tmp/ohne.pfx" \
  "$wurzel/tools/windows/signieren.sh" "$tmp/falsch.exe"
pruefe "with the same certificate" signiert "$tmp/falsch.exe"

if [ "$erwartet" = unsigniert ]; then
  pruefe "the build's installer is unsigned" unsigniert "$setup"
  mkdir "$tmp/dist"
  (cd "$tmp/dist" && "$cmake" -E tar xf "$zip")
  pruefe "the build's quendrel.exe is unsigned" unsigniert "$tmp/dist/quendrel.exe"
else
  pruefe "the build's installer is signed" hat_signatur "$setup"
fi

echo "$fehler Fehler"
[ "$fehler" -eq 0 ]
