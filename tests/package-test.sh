#!/usr/bin/env bash
# Installs the package into a non-default prefix, once static and once shared,
# and builds and runs consumers against it: a CMake project that uses every
# public header, and C and C++ programs linked through pkg-config (with
# --static for the static library). Then an add_subdirectory consumer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in static shared; do
    shared=OFF; [ "$kind" = shared ] && shared=ON
    prefix="$work/opt/texthyphenation-$kind"
    cmake -S "$root" -B "$work/build-$kind" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=$shared \
        -DTEXT_HYPHENATION_TESTS=OFF -DTEXT_HYPHENATION_EXAMPLES=OFF >/dev/null
    cmake --build "$work/build-$kind" -j4 >/dev/null
    cmake --install "$work/build-$kind" --prefix "$prefix" >/dev/null
    libdir=$(dirname "$(find "$prefix" -name 'libtexthyphenation.*' | head -n 1)")
    export LD_LIBRARY_PATH="$libdir"

    cmake -S "$root/tests/consumer" -B "$work/consumer-$kind" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/consumer-$kind" >/dev/null
    "$work/consumer-$kind/consumer" >/dev/null
    # A project of C only links the library without naming the C++ runtime.
    cmake -S "$root/tests/consumer-c" -B "$work/consumer-c-$kind" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/consumer-c-$kind" >/dev/null
    "$work/consumer-c-$kind/consumer-c" >/dev/null
    # A C++17 program stops at the umbrella header with one clear error.
    if g++ -std=c++17 -fsyntax-only -I"$prefix/include" -x c++ - <<<'#include <Text/Hyphenation/Hyphenation.hpp>' \
        2>"$work/cxx17.err"; then
        echo "a C++17 consumer compiled"; exit 1
    fi
    grep -q "Text::Hyphenation needs C++20" "$work/cxx17.err" || { cat "$work/cxx17.err"; exit 1; }
    [ "$(grep -c 'error:' "$work/cxx17.err")" -eq 1 ] || { echo "a C++17 consumer gets more than one error:"; cat "$work/cxx17.err"; exit 1; }

    export PKG_CONFIG_PATH="$libdir/pkgconfig"
    flags=""; [ "$kind" = static ] && flags="--static"
    cflags=$(pkg-config --cflags texthyphenation)
    included=$(realpath -m "$(echo "$cflags" | sed 's/^ *-I//; s/ *$//')")
    [ "$included" = "$(realpath "$prefix/include")" ] || { echo "pkg-config --cflags names [$cflags], not $prefix/include"; exit 1; }
    # shellcheck disable=SC2086
    gcc -std=c99 $cflags "$root/tests/consumer/main.c" -o "$work/c-$kind" $(pkg-config $flags --libs texthyphenation)
    "$work/c-$kind" >/dev/null
    # shellcheck disable=SC2086
    g++ -std=c++20 $cflags "$root/tests/consumer/main.cpp" -o "$work/cxx-$kind" \
        $(pkg-config $flags --libs texthyphenation)
    "$work/cxx-$kind" >/dev/null
    "$prefix/bin/hyphenate" -l en hyphenation >/dev/null
    unset LD_LIBRARY_PATH
    # The installed tool finds its library by itself, and neither it nor the
    # build tree's names an empty run path entry (the working directory).
    "$prefix/bin/hyphenate" -l en hyphenation >/dev/null
    for tool in "$prefix/bin/hyphenate" "$work/build-$kind/hyphenate"; do
        runpath=$(readelf -d "$tool" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
        case ":$runpath:" in
            "::") ;;
            *::*) echo "$tool: the run path [$runpath] has an empty entry"; exit 1 ;;
        esac
    done
    echo "package ($kind, prefix $(basename "$prefix")): CMake C++ and C consumers, pkg-config C and C++ consumers, the C++17 stop ok"
done
cmake -S "$root/tests/subdirectory" -B "$work/subdirectory" -DHYPHENATION_SOURCE="$root" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/subdirectory" -j4 --target consumer >/dev/null
"$work/subdirectory/consumer" >/dev/null
echo "add_subdirectory: ok"
lib=$(find "$work/opt/texthyphenation-shared" -name 'libtexthyphenation.so.1*' | head -n 1)
soname=$(objdump -p "$lib" | awk '/SONAME/ {print $2}')
[ "$soname" = "libtexthyphenation.so.1" ] || { echo "unexpected SONAME $soname"; exit 1; }
# Only the public interface is exported: no internal symbol leaks.
if nm -DC --defined-only "$lib" | grep -q 'Hyphenation::detail::'; then
    echo "internal symbols are exported:"; nm -DC --defined-only "$lib" | grep 'Hyphenation::detail::' | head
    exit 1
fi
echo "shared library: SONAME $soname, internal symbols hidden"
