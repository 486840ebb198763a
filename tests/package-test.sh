#!/usr/bin/env bash
# Installs the package into a temporary prefix, once static and once shared,
# and builds and runs a separate consumer project (CMake and pkg-config).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in static shared; do
    shared=OFF; [ "$kind" = shared ] && shared=ON
    cmake -S "$root" -B "$work/build-$kind" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=$shared \
        -DTEXT_HYPHENATION_TESTS=OFF -DTEXT_HYPHENATION_EXAMPLES=OFF >/dev/null
    cmake --build "$work/build-$kind" -j4 >/dev/null
    cmake --install "$work/build-$kind" --prefix "$work/prefix-$kind" >/dev/null
    cmake -S "$root/tests/consumer" -B "$work/consumer-$kind" -DCMAKE_PREFIX_PATH="$work/prefix-$kind" >/dev/null
    cmake --build "$work/consumer-$kind" >/dev/null
    LD_LIBRARY_PATH="$work/prefix-$kind/lib" "$work/consumer-$kind/consumer"
    PKG_CONFIG_PATH="$work/prefix-$kind/lib/pkgconfig" pkg-config --exists texthyphenation
    "$work/prefix-$kind/bin/hyphenate" -l en hyphenation >/dev/null
    echo "package ($kind): ok"
done
cmake -S "$root/tests/subdirectory" -B "$work/subdirectory" -DHYPHENATION_SOURCE="$root" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/subdirectory" -j4 --target consumer >/dev/null
"$work/subdirectory/consumer"
echo "add_subdirectory: ok"
lib=$(ls "$work"/prefix-shared/lib/libtexthyphenation.so.1* | head -n 1)
soname=$(objdump -p "$lib" | awk '/SONAME/ {print $2}')
[ "$soname" = "libtexthyphenation.so.1" ] || { echo "unexpected SONAME $soname"; exit 1; }
# Only the public interface is exported: no internal symbol leaks.
if nm -DC --defined-only "$lib" | grep -q 'Hyphenation::detail::\(readEmbedded\|TrieBuilder\|gunzip\)'; then
    echo "internal symbols are exported"; exit 1
fi
echo "shared library: SONAME $soname, internal symbols hidden"
