#!/usr/bin/env bash
# End-to-end tests of the hyphenate tool: cli-test.sh TOOL DATA_DIR [EPUB_DIR]
# (EPUB_DIR: the books that make-epubs.py builds)
set -u
tool=$1
data=$2
epubs=${3:-}
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() {  # expect_eq NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then fail "$1: expected [$2], got [$3]"; fi
}
expect_rc() {  # expect_rc NAME RC COMMAND...
    local name=$1 want=$2; shift 2
    "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    [ "$rc" -eq "$want" ] || fail "$name: exit $rc, expected $want ($(head -c 200 "$tmp/err"))"
}

# Arguments mode: one line per word, "-" by default.
expect_eq "arguments" $'hy-phen-ation\nta-ble\nproject' "$("$tool" -l en-us hyphenation table project)"
expect_eq "separator" $'hy\tphen\tation' "$("$tool" -l English_US -s $'\t' hyphenation)"
expect_eq "bcp47" "Sil-ben-tren-nung" "$("$tool" --language=de Silbentrennung)"
expect_eq "default minimums" "abba" "$("$tool" -l en abba)"
expect_eq "minimum overrides" "ab-ba" "$("$tool" -l en --left-min 1 --right-min 1 abba)"
expect_rc "negative minimum" 2 "$tool" -l en --left-min=-3 --right-min 1 abba
expect_rc "negative right minimum" 2 "$tool" -l en --right-min -1 abba
expect_rc "negative min length" 2 "$tool" -l en --min-length -1 abba

# A WORD and a --words line get the running text's treatment: the parts of a
# compound on their own, white space kept, a marked word left as marked.
expect_eq "compound word" "well-known" "$("$tool" -l en well-known)"
expect_eq "compound word de" "E-Mail-Adres-se" "$("$tool" -l de E-Mail-Adresse)"
expect_eq "compound like text mode" "$(printf 'E-Mail-Adresse' | "$tool" -l de -s -)" \
    "$("$tool" -l de E-Mail-Adresse)"
expect_eq "spaces around a word" "  Leer-zei-chen  " "$(printf '  Leerzeichen  \n' | "$tool" -l de --words)"
expect_eq "spaces around a WORD" "  Leer-zei-chen  " "$("$tool" -l de '  Leerzeichen  ')"
expect_eq "soft hyphen kept" $'Silben\xc2\xadtrennung' "$("$tool" -l de $'Silben\xc2\xadtrennung')"
expect_eq "soft hyphen kept in --words" $'Silben\xc2\xadtrennung' \
    "$(printf 'Silben\xc2\xadtrennung\n' | "$tool" -l de --words)"


# Words mode: a line is everything up to a line feed; CR, NEL, U+2028 and a
# byte-order mark stay in the word, nothing is trimmed, no line is lost.
printf 'hyphenation\r\n\xef\xbb\xbftable\n  spaced  \n\xc2\x85x\xe2\x80\xa8\n\nlast' >"$tmp/words"
"$tool" -l en-us --words <"$tmp/words" >"$tmp/words.out" || fail "words mode exit"
sed 's/-//g' "$tmp/words.out" >"$tmp/words.back"
cmp -s "$tmp/words" "$tmp/words.back" || fail "words mode does not give its input back"
expect_eq "words lines" "6" "$(($(wc -l <"$tmp/words.out") + 1))"
expect_eq "words cr" "hy-phen-ation" "$(head -n 1 "$tmp/words.out" | tr -d '\r')"
# A CR right before the LF ends the line: "project" is still the exception
# entry (no break), and the CR comes back after the word.
printf 'project\r\ntable\r\nproject\r\n' >"$tmp/crlf"
[ "$("$tool" -l en-us --words <"$tmp/crlf" | od -An -c | tr -s ' ')" = "$(printf 'project\r\nta-ble\r\nproject\r\n' | od -An -c | tr -s ' ')" ] \
    || fail "words mode keeps CRLF line endings and looks words up without the CR"

# Text mode: removing the separators gives the input back byte for byte.
{
    cat "$data/multilingual.txt"
    printf 'CRLF line: hyphenation\r\n'
    printf 'invalid \xff\xfe bytes in hyph\xe9nation and \xc3 cut\n'
    printf 'a NUL \0 inside typesetting\n'
    printf 'no final line feed: typesetting'
} >"$tmp/text"
for lang in en-us de fr ru el-monoton; do
    "$tool" -l "$lang" -s '<SEP>' <"$tmp/text" >"$tmp/text.out" || fail "text mode $lang exit"
    sed 's/<SEP>//g' "$tmp/text.out" >"$tmp/text.back"
    cmp -s "$tmp/text" "$tmp/text.back" || fail "text mode $lang round trip"
done
"$tool" -l en-us -s '<SEP>' <"$tmp/text" >"$tmp/text.out"
grep -q 'hy<SEP>phen<SEP>ation' "$tmp/text.out" || fail "text mode hyphenates words"
grep -q $'hy\xc2\xadphen\xc2\xadation stays' "$tmp/text.out" || fail "soft hyphens are kept"
grep -q 'hy<SEP>phen\xc2\xad' "$tmp/text.out" && fail "a marked word is hyphenated again"
"$tool" -l en-us <"$tmp/text" >"$tmp/text.shy"
grep -q $'Hy\xc2\xadphen\xc2\xadation of' "$tmp/text.shy" || fail "text mode default separator is U+00AD"
expect_eq "empty input" "" "$("$tool" -l en </dev/null)"
# An office suite's dictionary: words with their changes, text without.
printf 'UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 2\n.as3szon/sz=sz,2,3\nn1nyal./ny=ny,1,3\n' >"$tmp/hu.dic"
expect_eq "dictionary words" "asz-szony-nyal ASZ=SZONY=NYAL" \
    "$("$tool" --dictionary "$tmp/hu.dic" asszonnyal | tr '\n' ' ')$("$tool" --dictionary "$tmp/hu.dic" -s = ASSZONNYAL)"
expect_eq "dictionary text" "Az as|szon|nyal." \
    "$(printf 'Az asszonnyal.' | "$tool" --dictionary "$tmp/hu.dic" -s '|')"
printf 'UTF-8\nab1c/x=y,5,5\n' >"$tmp/bad.dic"
"$tool" --dictionary "$tmp/bad.dic" word 2>"$tmp/bad.err"; rc=$?
expect_eq "damaged dictionary" "1 hyphenate: $tmp/bad.dic: dictionary line 2: a change outside its pattern" \
    "$rc $(cat "$tmp/bad.err")"
# An output that is no regular file is written, not replaced.
mkfifo "$tmp/pipe"
cat "$tmp/pipe" >"$tmp/from-pipe" &
"$tool" -l en-us -o "$tmp/pipe" hyphenation
wait
expect_eq "output to a pipe" "hy-phen-ation" "$(cat "$tmp/from-pipe")"
[ -p "$tmp/pipe" ] || fail "the pipe was replaced by a file"

# Running-text controls.
expect_eq "urls, mails, paths, identifiers" \
    "see https://example.com/documentation, maintainer@example.org, /usr/share/documentation, maximumConnectionCount; doc-u-men-ta-tion" \
    "$(printf 'see https://example.com/documentation, maintainer@example.org, /usr/share/documentation, maximumConnectionCount; documentation' | "$tool" -l en -s -)"
expect_eq "no-skip switches" "https://ex-am-ple.com max-i-mum-Con-nec-tion-Count" \
    "$(printf 'https://example.com maximumConnectionCount' | "$tool" -l en -s - --no-skip-urls --no-skip-identifiers)"
expect_eq "min length and case" "typesetting DOC-U-MEN-TA-TION" \
    "$(printf 'typesetting DOCUMENTATION' | "$tool" -l en -s - --min-length 12)"
expect_eq "skip all caps" "DOCUMENTATION Doc-u-men-ta-tion" \
    "$(printf 'DOCUMENTATION Documentation' | "$tool" -l en -s - --skip-all-caps)"
expect_eq "skip capitalised" "DOCUMENTATION Documentation doc-u-men-ta-tion" \
    "$(printf 'DOCUMENTATION Documentation documentation' | "$tool" -l en -s - --skip-capitalised)"
expect_eq "compounds" "кто-нибудь ins·ta·la·-los type·set·ting-doc·u·men·ta·tion" "$(printf 'кто-нибудь' | "$tool" -l ru -s '·') $(printf 'instala-los' | "$tool" -l pt -s '·') $(printf 'typesetting-documentation' | "$tool" -l en-us -s '·')"

# HTML mode: the document set, byte for byte back, languages from lang.
for doc in page.html chapter.xhtml malformed.html empty.html; do
    "$tool" --html -l en <"$data/html/$doc" >"$tmp/$doc.out" 2>"$tmp/$doc.err" || fail "html $doc exit"
    sed 's/\xc2\xad//g' "$tmp/$doc.out" >"$tmp/$doc.back"
    cmp -s "$data/html/$doc" "$tmp/$doc.back" || fail "html $doc round trip"
done
grep -q $'Sil\xc2\xadben\xc2\xadtren\xc2\xadnung' "$tmp/page.html.out" || fail "html: German inside English"
grep -q 'lang="tlh"' "$tmp/page.html.err" || fail "html: no warning for an unknown lang"
expect_eq "html entity separator" '<p>type&shy;set&shy;ting <code>typesetting</code></p>' \
    "$(printf '<p>typesetting <code>typesetting</code></p>' | "$tool" --html -l en --separator '&shy;')"
expect_eq "html skip class" '<p class="x">typesetting</p><p class="donthyphenate">typesetting</p><p>type-set-ting</p>' \
    "$(printf '<p class="x">typesetting</p><p class="donthyphenate">typesetting</p><p>typesetting</p>' | "$tool" --html -l en -s - --skip-class x)"
expect_eq "html code classes" '<span class="command">typesetting</span> <span class="command">type-set-ting</span>' \
    "$(printf '<span class="command">typesetting</span> ' | "$tool" --html -l en -s -; printf '<span class="command">typesetting</span>' | "$tool" --html -l en -s - --no-code-classes)"
expect_eq "html no default skip classes" '<p class="x">typesetting</p><p class="donthyphenate">type-set-ting</p>' \
    "$(printf '<p class="x">typesetting</p><p class="donthyphenate">typesetting</p>' | "$tool" --html -l en -s - --no-default-skip-classes --skip-class x)"
expect_eq "html sup ends a word" '<p>doc-u-men-ta-tion<sup>1</sup></p>' \
    "$(printf '<p>documentation<sup>1</sup></p>' | "$tool" --html -l en -s -)"
# XHTML is read as XML; malformed XML as HTML, with one warning; either forced.
xhtml='<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><head><script src="a.js"/></head><p>typesetting</p></html>'
expect_eq "xhtml" "${xhtml/typesetting/type-set-ting}" "$(printf '%s' "$xhtml" | "$tool" --html -l en -s -)"
expect_eq "xhtml read as html" "$xhtml" "$(printf '%s' "$xhtml" | "$tool" --markup html -l en -s -)"
expect_eq "html read as xhtml" '<p><code/>type-set-ting</p>' "$(printf '<p><code/>typesetting</p>' | "$tool" --xhtml -l en -s -)"
expect_eq "malformed xhtml" '<html xmlns="http://www.w3.org/1999/xhtml"><p>type-set-ting<br></p></html>' \
    "$(printf '<html xmlns="http://www.w3.org/1999/xhtml"><p>typesetting<br></p></html>' | "$tool" --html -l en -s - 2>"$tmp/err")"
expect_eq "malformed xhtml warning" "hyphenate: warning: not well-formed XML (line 1, column 64: mismatched tag); read as HTML" "$(cat "$tmp/err")"
expect_rc "bad --markup" 2 "$tool" --markup xml -l en
# Other encodings: the separator as the page's own soft hyphen (0xAD in
# windows-1252), or as the caller says; an unknown encoding is an error.
expect_eq "latin-1 page" "$(printf '<meta charset=latin1><p>type\255set\255ting</p>')" \
    "$(printf '<meta charset=latin1><p>typesetting</p>' | "$tool" --html -l en)"
expect_eq "--encoding" "$(printf '<p>type\255set\255ting</p>')" \
    "$(printf '<p>typesetting</p>' | "$tool" --html -l en --encoding windows-1252)"
printf '<meta charset="x-klingon"><p>typesetting</p>' >"$tmp/klingon.html"
expect_rc "unknown encoding" 1 "$tool" --html -l en "$tmp/klingon.html"
grep -qF 'klingon.html: unknown encoding "x-klingon"' "$tmp/err" || fail "unknown encoding: $(cat "$tmp/err")"
printf '\xef\xbb\xbf<html lang="en"><p>typesetting</p></html>' | "$tool" --html -s - >"$tmp/out" 2>"$tmp/err"
[ ! -s "$tmp/err" ] || fail "a byte-order mark draws a warning: $(cat "$tmp/err")"
# Unknown lang values: each cut to a readable length, summarised after a few.
{
    printf '<p lang="%s">x</p>' "$(head -c 100000 /dev/zero | tr '\0' 'q')"
    for i in $(seq 1 200); do printf '<p lang="x-unknown-%d">x</p>' "$i"; done
    printf '<p lang="a\033[31mb">x</p>'
} >"$tmp/langs.html"
"$tool" --html -l en <"$tmp/langs.html" >/dev/null 2>"$tmp/err"
[ "$(wc -l <"$tmp/err")" -le 6 ] || fail "unknown languages: $(wc -l <"$tmp/err") lines of warnings"
[ "$(wc -c <"$tmp/err")" -lt 1000 ] || fail "unknown languages: $(wc -c <"$tmp/err") bytes of warnings"
grep -q "197 more lang values" "$tmp/err" || fail "unknown languages are not summarised: $(cat "$tmp/err")"
expect_eq "html without a language" '<p>typesetting</p>' "$(printf '<p>typesetting</p>' | "$tool" --html 2>"$tmp/err")"
grep -q "warning" "$tmp/err" || fail "html without a language: no warning"
expect_rc "html reads files, not words" 1 "$tool" --html -l en word
grep -q "cannot read word" "$tmp/err" || fail "html: a missing file"

# E-books: file to file, or standard input to standard output, alike; a
# refused book leaves no output.
if [ -n "$epubs" ] && [ -f "$epubs/book3.epub" ]; then
    expect_rc "epub file to file" 0 "$tool" --epub "$epubs/book3.epub" -o "$tmp/book3.epub"
    "$tool" --epub <"$epubs/book3.epub" >"$tmp/piped.epub" 2>"$tmp/err" || fail "epub through a pipe"
    cmp -s "$tmp/book3.epub" "$tmp/piped.epub" || fail "epub: the pipe and the file differ"
    [ "$(wc -c <"$tmp/book3.epub")" -gt "$(wc -c <"$epubs/book3.epub")" ] || fail "epub: nothing added"
    expect_rc "encrypted epub" 1 "$tool" --epub "$epubs/encrypted.epub" -o "$tmp/encrypted.epub"
    grep -qF "is encrypted (META-INF/encryption.xml)" "$tmp/err" || fail "encrypted epub: $(cat "$tmp/err")"
    [ ! -e "$tmp/encrypted.epub" ] || fail "a refused epub left an output file"
    expect_rc "damaged epub" 1 "$tool" --epub "$epubs/truncated.epub" -o "$tmp/truncated.epub"
    [ ! -e "$tmp/truncated.epub" ] || fail "a damaged epub left an output file"
    expect_rc "two books" 2 "$tool" --epub "$epubs/book3.epub" "$epubs/book2.epub"
    expect_rc "epub and html" 2 "$tool" --epub --html "$epubs/book3.epub"
fi

# A word of several megabytes.
head -c 5000000 /dev/zero | tr '\0' 'a' >"$tmp/big"
"$tool" -l en --words <"$tmp/big" | sed 's/-//g' >"$tmp/big.back" || fail "big word"
cmp -s "$tmp/big" "$tmp/big.back" || fail "big word round trip"

# Informational options.
expect_rc "help" 0 "$tool" --help
grep -q "usage: hyphenate" "$tmp/out" || fail "help text"
expect_rc "version" 0 "$tool" --version
expect_rc "list" 0 "$tool" --list-languages
expect_eq "list lines" "74" "$(wc -l <"$tmp/out" | tr -d ' ')"
[ ! -s "$tmp/err" ] || fail "list of a full build names languages left out"
expect_eq "list header" $'language\taffix\tleft-min\tright-min\ttags' "$(head -n 1 "$tmp/out")"
grep -q $'^English_US\ten-us\t2\t3\ten,en-us$' "$tmp/out" || fail "list format"
grep -q $'^Hungarian\thu\t2\t2\t$' "$tmp/out" || fail "list without tags"
expect_rc "licence" 0 "$tool" --licence en-gb
[ -s "$tmp/out" ] || fail "licence text"
expect_rc "explain" 0 "$tool" -l en --explain hyphenation table
grep -q "hen5at" "$tmp/out" || fail "explain lists patterns"
grep -q "ta-ble" "$tmp/out" || fail "explain names the exception"

# Errors and their exit codes.
expect_rc "unknown language" 2 "$tool" -l klingon word
grep -q "closest" "$tmp/err" || fail "unknown language names close matches"
expect_rc "near miss of a name" 2 "$tool" -l germn word
grep -q "closest: German_1996 (de-1996), German_1901 (de-1901), German_Swiss (de-ch-1901)" "$tmp/err" ||
    fail "suggestions compare with names ($(cat "$tmp/err"))"
expect_eq "native names and tags" $'Sil-ben-tren-nung\ns\xc3\xad-la-bas\nSil-ben-tren-nung' \
    "$("$tool" -l Deutsch Silbentrennung; "$tool" -l español sílabas; "$tool" -l de-AT-1901 Silbentrennung)"
expect_eq "english names and ISO codes" $'Sil-ben-tren-nung\nSil-ben-tren-nung\nSil-ben-tren-nung' \
    "$("$tool" -l german Silbentrennung; "$tool" -l deu Silbentrennung; "$tool" -l ger Silbentrennung)"
expect_rc "malformed tag" 2 "$tool" -l en--us word
expect_rc "unknown licence language" 2 "$tool" --licence xx
expect_rc "no language" 2 "$tool" word
expect_rc "bad option" 2 "$tool" -l en --frobnicate word
expect_eq "bad option message" $'hyphenate: unknown option --frobnicate\ntry \'hyphenate --help\'' "$(cat "$tmp/err")"
expect_rc "bad number message" 2 "$tool" -l en --left-min two word
expect_eq "usage errors are short" "2" "$(wc -l <"$tmp/err" | tr -d ' ')"
expect_rc "missing value" 2 "$tool" -l
expect_rc "bad number" 2 "$tool" -l en --left-min two word
expect_rc "number overflow" 2 "$tool" -l en --left-min 99999999999999999999 word
expect_rc "read error" 1 "$tool" -l en <"$tmp"
if [ -w /dev/full ]; then
    for args in --help --version --list-languages "--licence en" "-l en word" "-l en --explain word"; do
        # shellcheck disable=SC2086
        "$tool" $args >/dev/full 2>"$tmp/err"
        rc=$?
        [ "$rc" -eq 1 ] || fail "$args >/dev/full: exit $rc, expected 1"
        grep -q "write error" "$tmp/err" || fail "$args >/dev/full: no message"
    done
fi
# --explain grows linearly: a 200,000-letter word is explained at once.
head -c 200000 /dev/zero | tr '\0' 'a' >"$tmp/long"
"$tool" -l en --explain <"$tmp/long" >"$tmp/long.out" || fail "explain of a long word"
[ "$(wc -c <"$tmp/long.out")" -lt 40000000 ] || fail "explain output is not linear"
# A closed pipe ends the tool quietly, as it ends other filters.
yes Silbentrennung | head -n 200000 >"$tmp/many"
for mode in "" --words; do
    # shellcheck disable=SC2086
    "$tool" -l de $mode <"$tmp/many" 2>"$tmp/err" | head -n 1 >/dev/null
    rc=${PIPESTATUS[0]}
    [ "$rc" -eq 0 ] || [ "$rc" -eq 141 ] || fail "closed pipe ($mode): exit $rc"
    [ ! -s "$tmp/err" ] || fail "closed pipe ($mode) says: $(cat "$tmp/err")"
done
(trap '' PIPE; "$tool" -l de <"$tmp/many" 2>"$tmp/err" | head -n 1 >/dev/null)
[ ! -s "$tmp/err" ] || fail "closed pipe with SIGPIPE ignored says: $(cat "$tmp/err")"

# --explain explains each word of a line.
expect_rc "explain each word" 0 sh -c "printf 'table hyphenation\n' | '$tool' -l en --explain"
expect_eq "explain words" $'word: table\nword: hyphenation' "$(grep '^word:' "$tmp/out")"

# Files: --html reads its FILEs in order, text mode its -i files; -o replaces
# its file whole, and leaves it as it was when anything fails.
printf '<p>typesetting</p>\n' >"$tmp/a.html"
printf '<p>hyphenation</p>\n' >"$tmp/b.html"
expect_eq "html files" $'<p>type-set-ting</p>\n<p>hy-phen-ation</p>\n<p>ta-ble</p>' \
    "$(printf '<p>table</p>' | "$tool" --html -l en -s - "$tmp/a.html" "$tmp/b.html" -)"
printf 'typesetting\n' >"$tmp/a.txt"
printf 'hyphenation\n' >"$tmp/b.txt"
expect_eq "text files" $'type-set-ting\nhy-phen-ation\nta-ble' \
    "$(printf 'table\n' | "$tool" -l en -s - -i "$tmp/a.txt" --input="$tmp/b.txt" -i -)"
"$tool" -l en -s - -i "$tmp/a.txt" -o "$tmp/out.txt" || fail "-o exit"
expect_eq "-o writes the file" "type-set-ting" "$(cat "$tmp/out.txt")"
"$tool" -l en -s - -i "$tmp/a.txt" -i "$tmp/missing" -o "$tmp/out.txt" 2>"$tmp/err"
[ $? -eq 1 ] || fail "a missing input is a read error"
grep -q "cannot read .*missing" "$tmp/err" || fail "missing input message: $(cat "$tmp/err")"
expect_eq "-o keeps the old file on failure" "type-set-ting" "$(cat "$tmp/out.txt")"
[ "$(ls "$tmp" | grep -c 'out.txt.')" -eq 0 ] || fail "-o leaves a temporary file behind"
"$tool" --html -l en -s - "$tmp/a.html" -o "$tmp/a.html" || fail "-o onto an input"
expect_eq "-o onto an input" "<p>type-set-ting</p>" "$(cat "$tmp/a.html")"
expect_rc "words and -i" 2 "$tool" -l en -i "$tmp/a.txt" word

# Reflowing (--width): paragraph by paragraph, blank lines kept, the first
# and second line's indentation kept, hyphens only with a language.
expect_eq "width" $'aaa bbb\nccc ddd' "$(printf 'aaa bbb ccc ddd\n' | "$tool" --width 7)"
expect_eq "width paragraphs" $'  one two\nthree\n\nfour' "$(printf '  one\ntwo three\n\nfour\n' | "$tool" --width 9)"
expect_eq "width no language, no hyphens" $'typesetting\nsystems' "$(printf 'typesetting systems\n' | "$tool" --width 8)"
expect_eq "width hyphenates" $'type-\nsetting\nsystems' \
    "$(printf 'typesetting systems\n' | "$tool" --width 8 -l en-us --pretolerance=-1)"
printf 'The quick brown fox jumps over the lazy dog, and the dog sleeps on in the sun.\n' >"$tmp/fox"
"$tool" --width 20 --justify -l en-us -i "$tmp/fox" >"$tmp/fox.out" || fail "--justify exit"
expect_eq "justify fills every line but the last" "20" \
    "$(head -n -1 "$tmp/fox.out" | awk '{ print length($0) }' | sort -u | tr '\n' ' ' | sed 's/ $//')"
expect_eq "justify keeps the words" "$(tr -s ' \n' ' ' <"$tmp/fox")" "$(tr -s ' \n' ' ' <"$tmp/fox.out")"
# Inputs of megabytes are set a megabyte or so at a time, cut only at blank
# lines (here of spaces, some with a carriage return); each input's last
# line ends the line, not the paragraph.
awk 'BEGIN { for (i = 0; i < 9000; i++) printf "%s\n%s\n", "the fox jumps over the dog and the dog sleeps on in the sun\nthe fox jumps over the dog and the dog sleeps on in the sun the fox jumps over the dog and the dog sleeps", (i % 3 == 0 ? "  " : i % 3 == 1 ? " \r" : "") }' >"$tmp/big"
printf 'the fox jumps over the dog and the dog sleeps on in the sun\nthe fox jumps over the dog and the dog sleeps on in the sun the fox jumps over the dog and the dog sleeps\n' >"$tmp/one"
"$tool" --width 33 -l en-us -i "$tmp/one" >"$tmp/one.out"
expect_eq "big input, paragraph by paragraph" "9000 $(wc -l <"$tmp/one.out")" \
    "$("$tool" --width 33 -l en-us -i "$tmp/big" | awk -v want="$(tr '\n' '|' <"$tmp/one.out")" '
        $0 == "" { if (p == want) n++; p = ""; next } { p = p $0 "|" } END { print n, NR / 9000 - 1 }')"
printf 'one two' >"$tmp/part1"
printf 'three\n' >"$tmp/part2"
expect_eq "inputs joined by a line end" "one two three" "$("$tool" --width 20 -i "$tmp/part1" -i "$tmp/part2")"
expect_rc "width zero" 2 "$tool" --width 0
expect_rc "width with WORDs" 2 "$tool" --width 10 -l en word
expect_rc "width bad columns" 2 "$tool" --width 10 --space 1,5
expect_rc "width bad penalty" 2 "$tool" --width 10 --tolerance ten
expect_rc "width decimals" 0 "$tool" --width 10 --space 1.5 --stretch 0.25 --rightskip 2 -i "$tmp/fox"

# A dictionary in HTML mode: the text outside every lang attribute, and the
# elements in -l LANG; other languages keep their own rules.
printf 'UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nb1b\n' >"$tmp/b.dic"
expect_eq "dictionary html" '<p>ab=ba <i lang=en>ab=ba</i> <b lang=de>Sil=ben=tren=nung</b></p>' \
    "$(printf '<p>abba <i lang=en>abba</i> <b lang=de>Silbentrennung</b></p>' | "$tool" --html --dictionary "$tmp/b.dic" -l en -s =)"
expect_eq "dictionary reflow" $'ab-\nba' "$(printf 'abba\n' | "$tool" --width 3 --pretolerance=-1 --dictionary "$tmp/b.dic")"
# A reflowed line that ends where the dictionary changes the spelling ends in
# the changed letters ("asz-", not "as-").
printf 'UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n.as3szon/sz=sz,2,3\nb1b\n' >"$tmp/hu.dic"
expect_eq "dictionary reflow writes the change" $'asz-\nszony\nab-\nba' \
    "$(printf 'asszony abba\n' | "$tool" --width 3 --dictionary "$tmp/hu.dic")"
expect_eq "dictionary words change the spelling" "asz-szony" "$("$tool" --dictionary "$tmp/hu.dic" asszony)"

# --words keeps its memory bounded by the longest word, not by the line.
if ! grep -q __asan_init "$tool" && ! grep -q __tsan_init "$tool"; then
    yes 'Silbentrennung ' | head -n 2000000 | tr -d '\n' >"$tmp/line"
    (ulimit -v 100000 && "$tool" -l de --words <"$tmp/line" >"$tmp/line.out") || fail "--words on one long line"
    [ "$(head -c 20 "$tmp/line.out")" = "Sil-ben-tren-nung Si" ] || fail "--words on one long line: output"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all command-line tests passed"
