#!/bin/sh
# Demo stand-in for "xdg-open", put first on the search path of the demo program only (./run installs
# it as demo/tools/xdg-open). It opens an application bundle the way macOS's "open" does: a folder
# "<name>.app" holding Contents/Info.plist is started by running its Contents/MacOS/<CFBundleExecutable>
# in the background. xdg-open itself would show such a folder in a file manager, or fail where none is
# installed. Anything else is passed on to the system's xdg-open; where there is none, the failure is
# shown in a small window (the program, having started this opener, cannot know it failed).
#
# The program checks the bundle's signature before it asks for the bundle to be opened; this stand-in
# only starts what it is given, and never through a shell command line.
set -eu

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: xdg-open <file or bundle>" >&2
    exit 1
fi
target=$1

# The bundle's executable: the name in Info.plist, a plain file name inside Contents/MacOS.
bundle_executable() {
    name=$(sed -n 's:.*<key>CFBundleExecutable</key>[[:space:]]*<string>\([^<]*\)</string>.*:\1:p' \
        "$1/Contents/Info.plist" | head -n 1)
    case $name in
        "" | . | .. | */*) return 1 ;;
    esac
    executable="$1/Contents/MacOS/$name"
    [ -f "$executable" ] && [ ! -L "$executable" ] && [ -x "$executable" ] || return 1
    printf '%s\n' "$executable"
}

case $target in
    *.app | *.app/)
        if [ -d "$target" ] && [ ! -L "$target" ] && [ -f "$target/Contents/Info.plist" ]; then
            if ! executable=$(bundle_executable "$target"); then
                echo "xdg-open (demo): no executable in the bundle $target" >&2
                exit 4
            fi
            # Started on its own like an application; it keeps the terminal's output for its messages.
            "$executable" </dev/null &
            exit 0
        fi
        ;;
esac

# The system's xdg-open: the first one on the search path that is not this stand-in.
self=$(cd "$(dirname "$0")" && pwd -P)/$(basename "$0")
saved_ifs=$IFS
IFS=:
for dir in $PATH; do
    IFS=$saved_ifs
    [ -n "$dir" ] && [ -x "$dir/xdg-open" ] || continue
    [ "$(cd "$dir" && pwd -P)/xdg-open" = "$self" ] && continue
    exec "$dir/xdg-open" "$target"
done
IFS=$saved_ifs
# The program cannot learn from a started opener that it failed, so the failure is told here.
message="Cannot open $target: xdg-open (package xdg-utils) is not installed."
echo "xdg-open (demo): $message" >&2
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    if command -v zenity >/dev/null 2>&1; then
        zenity --error --title="Trevolan demo" --no-wrap --no-markup --text="$message" 2>/dev/null || true
    elif command -v kdialog >/dev/null 2>&1; then
        kdialog --title "Trevolan demo" --error "$message" 2>/dev/null || true
    elif command -v xmessage >/dev/null 2>&1; then
        xmessage -center -title "Trevolan demo" -buttons OK:0 "$message" 2>/dev/null || true
    fi
fi
exit 3
