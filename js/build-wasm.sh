#!/usr/bin/env bash
# Builds the JavaScript package's binary parts:
#     bash js/build-wasm.sh
# - js/texthyphenation.wasm: the engine, built with Debian's emscripten into
#   build/wasm;
# - js/data/hyph-<affix>.pack.gz: every language's packed rules, written by
#   a native build of the library in build/pack, which also writes the text
#   wrapper's Unicode data for the engine (build/pack/unicode-table.inc).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/pack -DCMAKE_BUILD_TYPE=Release -DTEXT_HYPHENATION_TESTS=OFF \
    -DTEXT_HYPHENATION_EXAMPLES=OFF -DTEXT_HYPHENATION_HTML=OFF -DTEXT_HYPHENATION_TOOL=OFF \
    -DTEXT_HYPHENATION_INSTALL=OFF >/dev/null
cmake --build build/pack -j"$(nproc)" --target hyphenation-pack-languages hyphenation-unicode-table
mkdir -p js/data
build/pack/hyphenation-pack-languages js/data
build/pack/hyphenation-unicode-table build/pack/unicode-table.inc >/dev/null
# Debian's emscripten finds its optimizer's JavaScript dependencies here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S js/engine -B build/wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/wasm -j"$(nproc)"
cp build/wasm/texthyphenation.wasm js/texthyphenation.wasm
# The modules of the drop-in for the `hyphen` package, one per language name.
node -e '
const fs = require("fs");
for (const [name, language] of Object.entries(require("./js/hyphen/languages.json")))
    fs.writeFileSync(`js/hyphen/${name}.mjs`,
        `// The drop-in for hyphen/${name}: ${language}.\n` +
        `import { languageModule } from "./index.mjs";\n\n` +
        `const m = await languageModule(${JSON.stringify(language)});\n` +
        `export const { hyphenate, hyphenateHTML, hyphenateHTMLSync, hyphenateSync, patterns } = m;\n` +
        `export default m;\n`);
'
