#!/bin/sh
# Builds the picture generator and redraws every picture into resources/images.
# Usage: tools/imagegen/regenerate.sh [build folder] [contact sheet.png]
set -eu

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-"$source_dir/build-imagegen"}

# An existing build folder keeps its own configuration.
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target trevolan_imagegen -j"$(nproc 2>/dev/null || echo 4)"

generator="$build_dir/tools/imagegen/trevolan_imagegen"
if [ $# -ge 2 ]; then
    QT_QPA_PLATFORM=offscreen "$generator" "$source_dir/resources/images" --sheet "$2"
else
    QT_QPA_PLATFORM=offscreen "$generator" "$source_dir/resources/images"
fi

# The resource bundle lists the pictures found at configure time.
cmake "$build_dir" >/dev/null
