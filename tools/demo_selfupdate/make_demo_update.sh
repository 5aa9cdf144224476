#!/bin/sh
# Builds a demo program update for the vendor simulator: a "mac_version.txt" offering a newer program
# version and the program archive KV_TREVOLAN_V<version>_MAC.zip, which holds a demo program bundle and
# a demo updater bundle "tvl_au.app", both carrying a demo signature. Beside them it writes the demo
# signature verifier that the program runs before it opens the updater.
#
# Usage: make_demo_update.sh <server-root> [<verifier-folder>]
#   <server-root>      the folder the vendor simulator serves; the files go to <server-root>/downloads/trevolan/
#   <verifier-folder>  where the demo verifier goes (default: <server-root>/../demo-signing); it is never
#                      served, so the program never downloads the code that checks what it downloaded
# Environment:
#   TREVOLAN_DEMO_VERSION   version offered, one character per component (default 1500, shown as 1.5.0.0)
#   TREVOLAN_DEMO_IDENTITY  the demo signing identity (default "Kestrova Demo")
#
# The program folder's bin/deploy.ini then needs (printed at the end):
#   SignatureVerifier=<verifier-folder>/demo_verify_signature.sh
#   SigningIdentity=<identity>
#
# The demo signature is a manifest of SHA-256 sums of every file of a bundle together with the identity;
# it shows the check's place in the flow and is no cryptographic signature.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ -z "$1" ]; then
    echo "usage: $0 <server-root> [<verifier-folder>]" >&2
    exit 2
fi

version=${TREVOLAN_DEMO_VERSION:-1500}
identity=${TREVOLAN_DEMO_IDENTITY:-Kestrova Demo}
case $version in
    *[!0-9A-Za-z]* | "") echo "version must be letters and digits: $version" >&2; exit 2 ;;
esac
case $identity in
    *"
"*) echo "identity must be one line" >&2; exit 2 ;;
esac

mkdir -p "$1"
root=$(cd "$1" && pwd)
verifier_dir=${2:-$root/../demo-signing}
mkdir -p "$verifier_dir"
verifier_dir=$(cd "$verifier_dir" && pwd)
served="$root/downloads/trevolan"
mkdir -p "$served"

for tool in zip; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing command: $tool" >&2; exit 1; }
done
if command -v sha256sum >/dev/null 2>&1; then
    hasher="sha256sum"
elif command -v shasum >/dev/null 2>&1; then
    hasher="shasum -a 256"
else
    echo "missing command: sha256sum or shasum" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/trevolan-demo-update.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The verifier: exit 0 and the identity on the first line of standard output when the bundle's files
# are exactly those of its manifest; any added, changed or missing file, or a link, refuses it.
verifier="$verifier_dir/demo_verify_signature.sh"
cat > "$verifier" <<VERIFIER
#!/bin/sh
# Demo signature verifier for Trevolan's program update (made by make_demo_update.sh).
# Usage: demo_verify_signature.sh <bundle>; prints the bundle's signing identity when it verifies.
set -eu
[ \$# -eq 1 ] || { echo "usage: \$0 <bundle>" >&2; exit 2; }
bundle=\$1
[ -d "\$bundle" ] && [ ! -L "\$bundle" ] || { echo "not a bundle: \$bundle" >&2; exit 3; }
cd "\$bundle"
signature=./Contents/_CodeSignature/demo_signature
[ -f "\$signature" ] || { echo "not signed: \$bundle" >&2; exit 4; }
[ -z "\$(find . -type l)" ] || { echo "links in bundle: \$bundle" >&2; exit 5; }
actual=\$(find . -type f ! -path ./Contents/_CodeSignature/demo_signature | LC_ALL=C sort | while IFS= read -r f; do $hasher "\$f"; done)
expected=\$(sed -n '2,\$p' "\$signature")
[ "\$actual" = "\$expected" ] || { echo "signature does not match: \$bundle" >&2; exit 6; }
sed -n '1p' "\$signature"
VERIFIER
chmod 755 "$verifier"

# Signs one bundle folder with the demo manifest.
sign_bundle() {
    mkdir -p "$1/Contents/_CodeSignature"
    (
        cd "$1"
        printf '%s\n' "$identity"
        find . -type f ! -path ./Contents/_CodeSignature/demo_signature | LC_ALL=C sort | while IFS= read -r f; do
            $hasher "$f"
        done
    ) > "$work/signature"
    mv "$work/signature" "$1/Contents/_CodeSignature/demo_signature"
}

# Writes a minimal Info.plist.
write_plist() {
    cat > "$1/Contents/Info.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>CFBundleExecutable</key><string>$2</string>
    <key>CFBundleIdentifier</key><string>$3</string>
    <key>CFBundleShortVersionString</key><string>$4</string>
</dict>
</plist>
PLIST
}

display=$(printf '%s' "$version" | sed 's/./&./g; s/\.$//')
top="KV_TREVOLAN_V${version}_MAC"
program="$work/$top/KV_TREVOLAN_V${version}.app"
updater="$work/$top/tvl_au.app"

mkdir -p "$program/Contents/MacOS" "$program/Contents/Resources"
write_plist "$program" "Trevolan" "com.kestrova.trevolan" "$display"
cat > "$program/Contents/MacOS/Trevolan" <<PROGRAM
#!/bin/sh
echo "Trevolan demo program bundle, version $display"
PROGRAM
chmod 755 "$program/Contents/MacOS/Trevolan"
printf 'Demo program bundle of Trevolan %s.\n' "$display" > "$program/Contents/Resources/README.txt"
sign_bundle "$program"

mkdir -p "$updater/Contents/MacOS"
write_plist "$updater" "tvl_au" "com.kestrova.trevolan.updater" "$display"
cat > "$updater/Contents/MacOS/tvl_au" <<UPDATER
#!/bin/sh
# Demo updater: the real one replaces the program bundle with the new one beside it and starts it.
# This one changes nothing: it tells what it would do, on the terminal and, where a display and a
# message tool are there, in a small window.
here=\$(cd "\$(dirname "\$0")/../../.." && pwd)
message="Trevolan demo updater $display

The program downloaded and unpacked version $display, checked the signatures of the updater and of
the new program bundle, and handed over to this updater.

A real updater would now replace the program with
\$here/KV_TREVOLAN_V${version}.app
and start it. This demo changes nothing; start the demo again with ./run."
printf '%s\n' "\$message" >&2
if [ -n "\${DISPLAY:-}\${WAYLAND_DISPLAY:-}" ]; then
    if command -v zenity >/dev/null 2>&1; then
        exec zenity --info --title="Trevolan demo updater" --no-wrap --no-markup --text="\$message" 2>/dev/null
    elif command -v kdialog >/dev/null 2>&1; then
        exec kdialog --title "Trevolan demo updater" --msgbox "\$message" 2>/dev/null
    elif command -v xmessage >/dev/null 2>&1; then
        exec xmessage -center -title "Trevolan demo updater" -buttons OK:0 "\$message" 2>/dev/null
    fi
fi
UPDATER
chmod 755 "$updater/Contents/MacOS/tvl_au"
sign_bundle "$updater"

archive="$served/${top}.zip"
rm -f "$archive.part"
(cd "$work" && zip -q -r -X "$archive.part" "$top")
mv "$archive.part" "$archive"
printf '%s\n' "$version" > "$served/mac_version.txt.part"
mv "$served/mac_version.txt.part" "$served/mac_version.txt"

# The demo bundles must pass the demo verifier as they are.
for bundle in "$program" "$updater"; do
    got=$("$verifier" "$bundle")
    [ "$got" = "$identity" ] || { echo "demo signature does not verify: $bundle" >&2; exit 1; }
done

echo "Demo program update $display in $served"
echo "Add to the program folder's bin/deploy.ini:"
echo "SignatureVerifier=$verifier"
echo "SigningIdentity=$identity"
