"""Tests of the texthyphenation package: the native interface, the pyphen
compatible module, pickling, threads and bad input."""
import io
import pickle
import threading
import zipfile

import os
import sys

import pytest

import texthyphenation
import texthyphenation.pyphen as compat
from texthyphenation import Hyphenator

FIXTURE_PATTERNS = "hy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n1tio\n2io\no2n\nb4le.\n"


@pytest.mark.parametrize(
    "language, word, pieces",
    [
        ("en-US", "hyphenation", ["hy", "phen", "ation"]),
        ("English_US", "Hyphenation", ["Hy", "phen", "ation"]),
        ("en", "table", ["ta", "ble"]),
        ("de", "Silbentrennung", ["Sil", "ben", "tren", "nung"]),
        ("german", "MESSE", ["MES", "SE"]),
        ("fr", "hyphénation", ["hy", "phé", "na", "tion"]),
        ("ru", "перенос", ["пе", "ре", "нос"]),
        ("hu-HU", "elválasztás", ["el", "vá", "lasz", "tás"]),
        (13, "hyphenation", ["hy", "phen", "ation"]),
    ],
)
def test_words_in_several_languages(language, word, pieces):
    h = Hyphenator(language)
    assert h.hyphenate(word) == pieces
    positions, at = [], 0
    for piece in pieces[:-1]:
        at += len(piece)
        positions.append(at)
    assert h.positions(word) == positions
    assert h.hyphenated(word, "-") == "-".join(pieces)
    assert h.hyphenated(word) == "\u00ad".join(pieces)


def test_bulk_explain_catalogue_and_documents():
    en = Hyphenator("en-US")
    words = ["hyphenation", "table", "", "abc"] * 100
    assert en.hyphenate_many(words) == [en.hyphenate(w) for w in words]
    assert en.positions_many(iter(words)) == [en.positions(w) for w in words]
    # Pieces shared between words of every width: an ASCII piece of a Latin-1
    # word, the same letters in an ASCII word, pieces beyond the BMP, pieces
    # longer than any kept, and enough distinct ones to grow the table.
    de = Hyphenator("de-1996")
    mixed = ["Häuserzeile", "Hauserzeile", "zeilenweise", "Straßenbahn", "Strassenbahn",
             "Donaudampfschifffahrtsgesellschaftskapitänsmütze", "Übergrößen", "😀zeile",
             "Zeileő", "zeile"] * 3 + [f"Wort{chr(0x61 + i % 26)}{i}er" for i in range(20000)]
    many = de.hyphenate_many(mixed)
    assert many == [de.hyphenate(w) for w in mixed]
    assert all(type(p) is str for pieces in many for p in pieces)
    assert "hen5at" in en.explain("hyphenation")
    langs = texthyphenation.languages()
    assert len(langs) == 73
    assert {"name": "English_US", "affix": "en-us", "left_min": 2, "right_min": 3,
            "tags": ["en", "en-us"]} in langs
    assert "hyph-en-us" in texthyphenation.licence("en-US")
    assert texthyphenation.find_language("pt-BR") == "Portuguese"
    assert en.hyphenate_text("see https://example.com: typesetting", "-") == "see https://example.com: type-set-ting"
    assert en.hyphenate_text("maximumConnectionCount", "-", skip_identifiers=False) == "max-i-mum-Con-nec-tion-Count"
    page = '<p>typesetting <q lang="de">Silbentrennung</q> <code>typesetting</code></p>'
    assert texthyphenation.hyphenate_html(page, "en", separator="-") == (
        '<p>type-set-ting <q lang="de">Sil-ben-tren-nung</q> <code>typesetting</code></p>')


def test_rules_of_ones_own_and_minimums():
    mine = Hyphenator(patterns=FIXTURE_PATTERNS, exceptions="ta-ble\nproject\n", characters="aA\nbB\n",
                      left_min=2, right_min=3)
    assert mine.hyphenate("hyphenation") == ["hy", "phen", "ation"]
    assert mine.hyphenate("table") == ["ta", "ble"]
    assert mine.hyphenate("TABLE") == ["TABLE"]  # only a and b have capitals here
    assert Hyphenator("en", left_min=1, right_min=1).hyphenate("abba") == ["ab", "ba"]
    assert Hyphenator("en").left_min == 2 and Hyphenator("en", right_min=1).right_min == 1
    with pytest.raises(TypeError):
        Hyphenator()
    with pytest.raises(TypeError):
        Hyphenator("en", patterns="a1b")


def test_pickling_round_trips():
    for h in (Hyphenator("de-1996"), Hyphenator("en", left_min=1, right_min=1),
              Hyphenator(patterns=FIXTURE_PATTERNS, exceptions="ta-ble\n")):
        copy = pickle.loads(pickle.dumps(h))
        assert type(copy) is Hyphenator
        assert (copy.language, copy.left_min, copy.right_min) == (h.language, h.left_min, h.right_min)
        for word in ("hyphenation", "table", "Silbentrennung", "abba"):
            assert copy.hyphenate(word) == h.hyphenate(word)


def test_threads_share_one_hyphenator():
    h = Hyphenator("en-US")
    words = ["hyphenation", "typesetting", "associate", "table"] * 500
    expected = [h.hyphenate(w) for w in words]
    results, errors = [], []

    def work():
        try:
            results.append(h.hyphenate_many(words))
            results.append([h.hyphenate(w) for w in words])
        except Exception as e:  # pragma: no cover - reported below
            errors.append(e)

    threads = [threading.Thread(target=work) for _ in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    assert all(r == expected for r in results) and len(results) == 16


def test_bad_input_raises_python_exceptions():
    h = Hyphenator("en")
    for bad in (None, 5, b"hyphenation", ["a"]):
        with pytest.raises(TypeError):
            h.hyphenate(bad)
    with pytest.raises((TypeError, UnicodeError)):
        h.hyphenate("hy\ud800phen")  # a lone surrogate
    with pytest.raises((TypeError, UnicodeError)):
        h.hyphenate_many(["ok", "\udfff"])
    # The words of a batch are held while it runs and let go after it, also
    # when a word fails, and whatever the iterable.
    word = "".join(["hyphen", "ation"])
    held = sys.getrefcount(word)
    for words in ([word, word], (word,), (w for w in [word, word]), [word, 3, word]):
        try:
            h.hyphenate_many(words)
            h.positions_many(words)
        except TypeError:
            pass
    del words
    assert sys.getrefcount(word) == held
    with pytest.raises(KeyError):
        Hyphenator("klingon")
    with pytest.raises(TypeError):
        Hyphenator(3.5)
    with pytest.raises(ValueError):  # HyphenationError is a ValueError
        Hyphenator(99)
    long_word = ("hyphenation" * 909_091)[:10_000_000]
    assert "".join(h.hyphenate(long_word)) == long_word
    assert len(h.positions(long_word)) > 0


# The compatible module.

def test_compat_semantics():
    dic = compat.Pyphen(lang="en_US")
    assert dic.positions("hyphenation") == [2, 6]
    assert dic.positions("Hyphenation") == [2, 6]  # looked up in lower case
    assert list(dic.iterate("hyphenation")) == [("hyphen", "ation"), ("hy", "phenation")]
    assert dic.inserted("hyphenation") == "hy-phen-ation"
    assert dic.inserted("Hyphenation", hyphen="\u00ad") == "Hy\u00adphen\u00adation"
    assert dic.wrap("hyphenation", 7) == ("hyphen-", "ation")
    assert dic.wrap("hyphenation", 6) == ("hy-", "phenation")
    assert dic.wrap("hyphenation", 3) == ("hy-", "phenation")
    assert dic.wrap("hyphenation", 2) is None  # nothing fits
    assert dic.wrap("hyphenation", 9, hyphen="--") == ("hyphen--", "ation")
    # left and right default to 2, not to the language's 2 and 3.
    assert compat.Pyphen(lang="en").positions("table") == compat.Pyphen(lang="en", left=2, right=2).positions("table")
    assert compat.Pyphen(lang="en", left=None, right=None).positions("hyphenation") == [2, 6]


@pytest.mark.parametrize(
    "code, expected",
    [("en", "en"), ("en_US", "en_US"), ("en_FR", "en"), ("sr-Latn", "sr_Latn"),
     ("SR-LATN", "sr_Latn"), ("sr-Cyrl", "sr"), ("fr-Latn-FR", "fr"),
     ("en-US_variant1-x", "en_US"), ("de_DE", "de"), ("DE_de", "de"), ("pt_BR", "pt_BR"),
     ("nl_NL", "nl_NL"), ("en-GB-oxendict", "en_GB"), ("xx_YY", None)],
)
def test_compat_fallback(code, expected):
    assert compat.language_fallback(code) == expected


def test_compat_unknown_codes_and_redirection(tmp_path, monkeypatch):
    with pytest.raises(KeyError):
        compat.Pyphen(lang="xx")
    with pytest.raises(KeyError):
        compat.Pyphen()
    # Pyphen's names, each to a dictionary that Pyphen(filename=...) takes.
    assert {"nl_NL", "hu_HU", "sr_Latn", "sr", "nl", "hu"} <= set(compat.LANGUAGES)
    assert compat.Pyphen(filename=compat.LANGUAGES["de"]).inserted("Silbentrennung") == "Sil-ben-tren-nung"
    # A program may redirect a code to a dictionary file of its own.
    dic = tmp_path / "hyph_xx.dic"
    dic.write_text("UTF-8\n% a comment\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n" + FIXTURE_PATTERNS, encoding="utf-8")
    monkeypatch.setitem(compat.LANGUAGES, "en_US", str(dic))
    mine = compat.Pyphen(lang="en_US", left=None, right=None)
    assert mine.inserted("hyphenation") == "hy-phen-ation"
    assert compat.Pyphen(filename=str(dic)).inserted("hyphenation") == "hy-phen-ation"
    latin1 = tmp_path / "latin1.dic"
    latin1.write_bytes("ISO8859-1\n1\xe91\n".encode("latin-1"))
    assert compat.Pyphen(filename=str(latin1), left=1, right=1).inserted("aéa") == "a-é-a"
    # Non-standard rules change the spelling, as Pyphen shows them.
    rules = tmp_path / "rules.dic"
    rules.write_text("UTF-8\nc1k/k=k,1,2\n", encoding="utf-8")
    ck = compat.Pyphen(filename=str(rules), left=1, right=1)
    assert ck.inserted("backe") == "bak-ke"
    assert [(int(p), p.data) for p in ck.positions("backe")] == [(3, ("k=k", -1, 2))]
    assert list(ck.iterate("BACKE")) == [("BAK", "KE")]
    damaged = tmp_path / "damaged.dic"
    damaged.write_text("UTF-8\nc1k/k=k,1,5\n", encoding="utf-8")
    with pytest.raises(ValueError, match="dictionary line 2: a change outside its pattern"):
        compat.Pyphen(filename=str(damaged))


@pytest.mark.skipif(not os.path.exists("/usr/share/hyphen/hyph_hu_HU.dic"), reason="hyphen-hu")
def test_compat_hungarian_changes_as_pyphen():
    dic = compat.Pyphen(lang="hu", left=1, right=1)
    assert tuple(dic.iterate("kulissza")) == (("kulisz", "sza"), ("ku", "lissza"))
    assert dic.inserted("kulissza") == "ku-lisz-sza"
    assert tuple(dic.iterate("KULISSZA")) == (("KULISZ", "SZA"), ("KU", "LISSZA"))
    assert dic.inserted("KULISSZA") == "KU-LISZ-SZA"
    assert compat.Pyphen(lang="hu").inserted("asszonnyal") == "asz-szony-nyal"


@pytest.mark.skipif(not os.path.exists("/usr/share/hyphen/hyph_nl_NL.dic"), reason="hyphen-nl")
def test_compat_personal_dictionary_and_filename(monkeypatch):
    word = "autobandventieldopje"
    assert compat.Pyphen(lang="fr").inserted(word) != "au-to-band-ven-tiel-dop-je"
    monkeypatch.setitem(compat.LANGUAGES, "fr", compat.LANGUAGES["nl_NL"])
    assert compat.Pyphen(lang="fr").inserted(word) == "au-to-band-ven-tiel-dop-je"
    assert compat.Pyphen(filename=compat.LANGUAGES["nl_NL"]).inserted(word) == "au-to-band-ven-tiel-dop-je"


def test_compat_agrees_with_the_pure_python_hyphenator(tmp_path):
    pyphen = pytest.importorskip("pyphen")
    dic = tmp_path / "hyph_fx.dic"
    dic.write_text("UTF-8\n" + FIXTURE_PATTERNS, encoding="utf-8")
    ours, theirs = compat.Pyphen(filename=str(dic)), pyphen.Pyphen(filename=str(dic))
    for word in ("hyphenation", "Hyphenation", "table", "hyphen", "nation", "a", ""):
        assert ours.positions(word) == list(theirs.positions(word)), word
        assert list(ours.iterate(word)) == list(theirs.iterate(word)), word
        assert ours.inserted(word, "=") == theirs.inserted(word, "="), word
        for width in range(0, 14):
            assert ours.wrap(word, width) == theirs.wrap(word, width), (word, width)


# Mends: races with the caller's list, every pickle protocol, the HTML
# result's findings, one rule for str and bytes, minimums, threads.

def test_bulk_calls_copy_the_list_before_releasing_the_gil():
    h = Hyphenator("en-US")
    words = ["hyphenation"] * 200_000
    stop = threading.Event()

    def mutate():
        while not stop.is_set():
            words.append("x")
            words[0] = "table"
            del words[-1]
            words.extend(["a", "bb"])
            del words[-2:]

    t = threading.Thread(target=mutate)
    t.start()
    try:
        for _ in range(5):
            for result in (h.hyphenate_many(words), h.positions_many(words)):
                assert len(result) >= 200_000 - 1
                for item in result[1:1000]:
                    assert item in (["hy", "phen", "ation"], [2, 6])
    finally:
        stop.set()
        t.join()


def test_every_pickle_protocol():
    for h in (Hyphenator("de-1996"), Hyphenator("en", left_min=1, right_min=1),
              Hyphenator(patterns=FIXTURE_PATTERNS, exceptions="ta-ble\n")):
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            copy = pickle.loads(pickle.dumps(h, protocol))
            assert type(copy) is Hyphenator
            assert (copy.language, copy.left_min, copy.right_min) == (
                h.language, h.left_min, h.right_min)
            assert copy.hyphenate("hyphenation") == h.hyphenate("hyphenation")


def test_html_result_tells_what_was_left_alone():
    page = '<p>typesetting</p><p lang="tlh">x</p><p lang="de">Silbentrennung</p><p lang="tlh">y</p>'
    result = texthyphenation.hyphenate_html(page, separator="-")
    assert result == ('<p>typesetting</p><p lang="tlh">x</p>'
                      '<p lang="de">Sil-ben-tren-nung</p><p lang="tlh">y</p>')
    assert isinstance(result, str) and type(result.document) is str
    assert result.unknown_languages == ["tlh"]
    assert result.text_without_language
    clean = texthyphenation.hyphenate_html('<html lang="en"><p>typesetting</p></html>')
    assert clean.unknown_languages == [] and not clean.text_without_language


def test_html_code_classes():
    page = '<p><span class="command">typesetting</span> typesetting</p>'
    assert texthyphenation.hyphenate_html(page, "en", separator="-") == (
        '<p><span class="command">typesetting</span> type-set-ting</p>')
    assert texthyphenation.hyphenate_html(page, "en", separator="-", code_classes=False) == (
        '<p><span class="command">type-set-ting</span> type-set-ting</p>')
    assert "manpage" in texthyphenation.CODE_CLASSES


def test_html_xhtml_reading():
    page = ('<?xml version="1.0" encoding="iso-8859-1"?>'
            '<html xmlns="http://www.w3.org/1999/xhtml"><script/><p>typesetting Größe</p></html>')
    result = texthyphenation.hyphenate_html(page, "de", separator="-")
    assert result == page.replace("typesetting Größe", "ty-pe-set-ting Grö-ße")
    assert (result.markup, result.xml_error) == ("xhtml", "")
    as_html = texthyphenation.hyphenate_html(page, "de", separator="-", markup="html")
    assert as_html == page and as_html.markup == "html"  # all inside the script
    broken = texthyphenation.hyphenate_html(page.replace("<script/>", "<br>"), "de", separator="-")
    assert broken.markup == "html" and "mismatched tag" in broken.xml_error
    with pytest.raises(ValueError):
        texthyphenation.hyphenate_html(page, markup="xml")


def _book(chapter_lang=None):
    """A small EPUB 3 in memory: one chapter, the package in German."""
    buffer = io.BytesIO()
    lang = f' xml:lang="{chapter_lang}"' if chapter_lang else ""
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip")
        z.writestr("META-INF/container.xml",
                   '<?xml version="1.0"?><container version="1.0" '
                   'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
                   '<rootfile full-path="OPS/book.opf" media-type="application/oebps-package+xml"/>'
                   "</rootfiles></container>", compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("OPS/book.opf",
                   '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0">'
                   '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:language>de</dc:language>'
                   '</metadata><manifest><item id="c" href="c.xhtml" media-type="application/xhtml+xml"/>'
                   "</manifest></package>", compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("OPS/c.xhtml",
                   f'<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"{lang}>'
                   "<head><title/></head><body><p>typesetting</p></body></html>",
                   compress_type=zipfile.ZIP_DEFLATED)
    return buffer.getvalue()


def test_epub_books_in_memory_and_on_disk(tmp_path):
    result = texthyphenation.hyphenate_epub(_book(), separator="-")
    assert result.documents == ["OPS/c.xhtml"] and result.warnings == []
    with zipfile.ZipFile(io.BytesIO(result.book)) as z:
        assert [i.filename for i in z.infolist()] == ["mimetype", "META-INF/container.xml",
                                                      "OPS/book.opf", "OPS/c.xhtml"]
        assert b"<p>ty-pe-set-ting</p>" in z.read("OPS/c.xhtml")  # German, the package's
    source, target = tmp_path / "in.epub", tmp_path / "out.epub"
    source.write_bytes(_book("en"))
    on_disk = texthyphenation.hyphenate_epub_file(source, target, separator="-")
    assert on_disk.book is None and on_disk.documents == ["OPS/c.xhtml"]
    with zipfile.ZipFile(target) as z:
        assert b"<p>type-set-ting</p>" in z.read("OPS/c.xhtml")  # English, the chapter's
    with pytest.raises(texthyphenation.HyphenationError, match="not a readable EPUB"):
        texthyphenation.hyphenate_epub(_book()[:100])
    with pytest.raises(TypeError):
        texthyphenation.hyphenate_epub("not bytes")


def test_text_is_str_everywhere():
    h = Hyphenator("en")
    calls = [
        lambda: h.hyphenate(b"typesetting"),
        lambda: h.positions(b"typesetting"),
        lambda: h.hyphenate_text(b"typesetting"),
        lambda: h.hyphenate_text("typesetting", b"-"),
        lambda: h.hyphenate_many([b"typesetting"]),
        lambda: texthyphenation.hyphenate_html(b"<p>typesetting</p>", "en"),
        lambda: texthyphenation.hyphenate_html("<p>typesetting</p>", b"en"),
        lambda: texthyphenation.find_language(b"de"),
        lambda: Hyphenator(b"de"),
    ]
    for call in calls:
        with pytest.raises(TypeError):
            call()


def test_negative_minimums_are_value_errors():
    for kwargs in ({"left_min": -1}, {"right_min": -1}):
        with pytest.raises(ValueError):
            Hyphenator("de", **kwargs)
        with pytest.raises(ValueError):
            Hyphenator(patterns=FIXTURE_PATTERNS, **kwargs)
    assert Hyphenator("de", left_min=0).hyphenate("Silbentrennung") == ["Sil", "ben", "tren", "nung"]


def test_bulk_calls_on_threads_of_their_own():
    h = Hyphenator("de")
    words = ["Silbentrennung", "Donaudampfschiff", "", "a"] * 5000
    expected = h.hyphenate_many(words)
    for threads in (1, 2, 4, 100):
        assert h.hyphenate_many(words, threads=threads) == expected
        assert h.positions_many(words, threads=threads) == h.positions_many(words)


def test_language_tags_and_forgotten_capitals():
    assert Hyphenator("de-AT-1901").language == "German_1901"
    assert texthyphenation.find_language("zh") is None
    assert texthyphenation.find_language("Deutsch") == "German_1996"
    tr = Hyphenator("tr")
    assert tr.hyphenate("İNGİLİZCE") == ["İN", "Gİ", "LİZ", "CE"]
    assert compat.Pyphen(filename="builtin:Turkish", left=2, right=2).inserted("İstanbul") == "İs-tan-bul"
