#!/usr/bin/env bash
# Signs Windows programs (Authenticode, SHA-256) with osslsigncode when QUENDREL_SIGN_PFX
# names a PKCS#12 file with the certificate and its private key; without it, does nothing,
# so unsigned stays the default. The key's password comes from QUENDREL_SIGN_PASS (empty for
# none) and reaches osslsigncode on its standard input, never on a command line that other
# users could read. QUENDREL_SIGN_TIMESTAMP may name an RFC 3161 time-stamp server, which
# keeps a signature valid after the certificate has expired. Each file is signed into a copy
# that then replaces it, so a failed signing leaves the file as it was.
# Usage: signieren.sh FILE...
set -euo pipefail
pfx=${QUENDREL_SIGN_PFX:-}
[ -n "$pfx" ] || exit 0
if [ -z "${QUENDREL_SIGN_PASS+gesetzt}" ]; then
  echo "signieren.sh: QUENDREL_SIGN_PFX is set, QUENDREL_SIGN_PASS is not (empty for none)" >&2
  exit 1
fi
osslsigncode=${OSSLSIGNCODE:-osslsigncode}
optionen=(-pkcs12 "$pfx" -h sha256 -n Quendrel)
# An empty password is given by giving none: osslsigncode reads no empty one.
[ -z "$QUENDREL_SIGN_PASS" ] || optionen+=(-readpass /dev/stdin)
[ -z "${QUENDREL_SIGN_TIMESTAMP:-}" ] || optionen+=(-ts "$QUENDREL_SIGN_TIMESTAMP")
for datei in "$@"; do
  signiert="$datei.signiert"
  rm -f "$signiert"
  if ! printf '%s' "$QUENDREL_SIGN_PASS" |
    "$osslsigncode" sign "${optionen[@]}" -in "$datei" -out "$signiert" >/dev/null; then
    rm -f "$signiert"
    echo "signieren.sh: $datei could not be signed" >&2
    exit 1
  fi
  mv -f "$signiert" "$datei"
done
