#!/bin/sh
# Makes the macOS disk image Trevolan-<version>.dmg: builds the bundle, lays the Qt frameworks into it
# with macdeployqt, signs it with the hardened runtime and a secure timestamp, and packs it with a link
# to /Applications; the image is signed too, ready for notarisation (done here when a notary profile is
# named). Runs on macOS only, with Xcode's command-line tools and Qt installed.
#
# Usage: scripts/package-macos.sh [build folder]            (default: build-macos/)
# Environment:
#   TREVOLAN_SIGNING_IDENTITY  the "Developer ID Application: …" identity to sign with (required)
#   TREVOLAN_DEPLOY_INI        the vendor's deploy.ini, shipped in Contents/Resources/bin (optional)
#   QT_PREFIX                  the Qt to build against and to deploy (default: brew --prefix qt@5)
#   TREVOLAN_NOTARY_PROFILE    a `xcrun notarytool store-credentials` profile: when set, the image is
#                              notarised and the ticket stapled to it
set -eu

[ "$(uname -s)" = Darwin ] || { echo "package-macos.sh: runs on macOS only" >&2; exit 1; }
identity=${TREVOLAN_SIGNING_IDENTITY:?set TREVOLAN_SIGNING_IDENTITY to the Developer ID Application identity}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-macos"}
qt=${QT_PREFIX:-$(brew --prefix qt@5)}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" \
    ${TREVOLAN_DEPLOY_INI:+"-DTREVOLAN_DEPLOY_INI=$TREVOLAN_DEPLOY_INI"}
cmake --build "$build" --target trevolan -j "$(sysctl -n hw.ncpu)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# A fresh copy of the bundle, so that the build's own one stays unsigned and runnable.
stage="$build/package"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/image"
app="$stage/image/Trevolan.app"

# Frameworks and plugins into the bundle, everything signed inside out with the hardened runtime.
"$qt/bin/macdeployqt" "$app" -always-overwrite -hardened-runtime -timestamp "-codesign=$identity"
codesign --verify --deep --strict --verbose=2 "$app"

ln -s /Applications "$stage/image/Applications"
dmg="$build/Trevolan-$version.dmg"
rm -f "$dmg"
hdiutil create -volname Trevolan -srcfolder "$stage/image" -fs HFS+ -format UDZO -ov "$dmg"
codesign --sign "$identity" --timestamp "$dmg"

if [ -n "${TREVOLAN_NOTARY_PROFILE:-}" ]; then
    xcrun notarytool submit "$dmg" --keychain-profile "$TREVOLAN_NOTARY_PROFILE" --wait
    xcrun stapler staple "$dmg"
fi
echo "package-macos.sh: $dmg"
