#!/usr/bin/env bash
# The library against libhyphen on Debian's dictionaries with non-standard
# and compound rules, every word of a word list of each language:
#     dictionary-test.sh COMPARE     # COMPARE: the dictionary-compare program
# Exits 77 (skipped) when none of the dictionaries and lists is installed.
set -euo pipefail
compare=$1
ran=0
words=$(mktemp)
trap 'rm -f "$words" "$words.head"' EXIT
while read -r dic list; do
    [ -f "/usr/share/hyphen/$dic" ] && [ -f "$list" ] || continue
    case "$list" in
        */hunspell/*) tail -n +2 "$list" | cut -d/ -f1 | cut -f1 | grep -v '^$' >"$words" ;;
        *) cp "$list" "$words" ;;
    esac
    printf '%s: ' "$dic"
    "$compare" "/usr/share/hyphen/$dic" "$words" 20
    # hnj_hyphen_hyphenate3 with minimums of the caller's, on the first words.
    head -n 40000 "$words" >"$words.head"
    for minimums in "3 3 3 3" "1 2 20 20" "2 4 4 2"; do
        printf '%s, minimums %s: ' "$dic" "$minimums"
        # shellcheck disable=SC2086
        "$compare" "/usr/share/hyphen/$dic" "$words.head" 20 $minimums
    done
    ran=$((ran + 1))
done <<'LIST'
hyph_de_DE.dic /usr/share/dict/ngerman
hyph_hu_HU.dic /usr/share/hunspell/hu_HU.dic
hyph_nl_NL.dic /usr/share/dict/dutch
hyph_sv_SE.dic /usr/share/dict/swedish
hyph_nb_NO.dic /usr/share/dict/bokmaal
hyph_nn_NO.dic /usr/share/dict/nynorsk
LIST
[ "$ran" -gt 0 ] || exit 77
