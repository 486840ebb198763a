#!/usr/bin/env bash
# Breaks random paragraphs with LuaTeX's own line breaker and with the
# library, and fails on the first paragraph where the breaks differ.
#
#     compare-with-luatex.sh BREAKS_PROGRAM [COUNT] [SEED]
#
# BREAKS_PROGRAM is the build's hyphenation-paragraph-breaks. Needs luatex
# (Debian's texlive-binaries). Paragraphs whose demerits pass TeX's ceiling
# (2^30 - 1, where TeX stops counting) are left out: there the library keeps
# counting in 64 bits and TeX does not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1 count=${2:-5000} seed=${3:-$RANDOM}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/random-cases.py" "$count" "$seed" >"$work/cases.txt"
printf '\\catcode`\\{=1 \\catcode`\\}=2 \\directlua{dofile("%s")}\\end\n' "$here/linebreak.lua" >"$work/run.tex"
(cd "$work" && CASES=cases.txt BREAKS=tex.txt luatex --ini --interaction=batchmode ./run.tex >/dev/null)
"$program" "$work/cases.txt" >"$work/library.txt"
paste "$work/tex.txt" "$work/library.txt" "$work/cases.txt" | awk -F'\t' -v seed="$seed" '
    { split($1, t, ";"); split($2, l, ";") }
    l[2] >= 1073741823 { beyond++; next }
    t[1] != l[1] { print "seed " seed ", paragraph " NR ": LuaTeX breaks at " t[1] ", the library at " l[1] "\n" $3; bad++; exit 1 }
    { same++ }
    END { if (!bad) printf "%d paragraphs (seed %s) broken as LuaTeX breaks them; %d beyond TeX'"'"'s demerits left out\n", same, seed, beyond }'
