#!/usr/bin/env bash
# Builds the WebAssembly engine with Debian's emscripten into build/wasm:
#     bash js/build-wasm.sh        # build/wasm/texthyphenation.wasm
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its optimizer's JavaScript dependencies here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S js/engine -B build/wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/wasm -j"$(nproc)"
cp build/wasm/texthyphenation.wasm js/texthyphenation.wasm
