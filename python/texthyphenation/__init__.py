"""Exact Knuth-Liang hyphenation in 73 languages, from a fast C++ core.

    >>> from texthyphenation import Hyphenator
    >>> en = Hyphenator("en-US")
    >>> en.hyphenate("hyphenation")
    ['hy', 'phen', 'ation']
    >>> en.positions("Hyphenation")
    [2, 6]
    >>> en.hyphenated("typesetting", "-")
    'type-set-ting'
    >>> Hyphenator("de").hyphenate_many(["Silbentrennung", "Donaudampfschiff"])
    [['Sil', 'ben', 'tren', 'nung'], ['Do', 'nau', 'dampf', 'schiff']]

A `Hyphenator` is immutable: share one between threads, pickle it (with any
protocol) to send it to worker processes. Calls on many words
(`hyphenate_many`, `positions_many`, `hyphenate_text`, `hyphenate_html`)
release the GIL while they work; `hyphenate_many` and `positions_many` take
``threads=N`` to cut the words on N threads of their own (the Python objects
of the result are made under the GIL, so that is the part that threads of
the caller's cannot share).

Every function takes its text as str: bytes raise TypeError (decode them
first). Minimums must be 0 or more: a negative one raises ValueError.

Programs written for the pure-Python hyphenator's interface switch with
``import texthyphenation.pyphen as pyphen``.
"""
from __future__ import annotations

import os
from typing import Iterable, List, Optional, Sequence, Union

from . import _texthyphenation as _native
from ._texthyphenation import HyphenationError, find_language

__all__ = [
    "Hyphenator",
    "HyphenationError",
    "find_language",
    "languages",
    "licence",
    "hyphenate_html",
    "HtmlResult",
    "hyphenate_epub",
    "hyphenate_epub_file",
    "EpubResult",
    "CODE_CLASSES",
    "wrap",
    "fill",
    "__version__",
]

__version__: str = _native.__version__

#: The classes that documentation generators give inline code and command
#: names (DocBook's ``command``, Sphinx's ``manpage``, ...), which
#: `hyphenate_html` leaves alone unless ``code_classes`` is false.
CODE_CLASSES: tuple = tuple(getattr(_native, "CODE_CLASSES", ()))


class Hyphenator(_native.Hyphenator):
    """The hyphenation rules of one language.

    ``Hyphenator(language)`` takes a language's enumerator name
    ("German_1996"), affix ("de-1996"), BCP 47 tag ("de", "en-GB", "pt-BR"),
    ISO 639 code ("deu"), English name ("german") or index (0 to 72); unknown
    names raise KeyError. ``left_min`` and ``right_min`` replace the
    language's minimums (the least number of characters in front of the
    first break and behind the last one).

    ``Hyphenator(patterns=..., exceptions=..., characters=...)`` builds rules
    of your own from pattern text (one Knuth-Liang pattern a line, such as
    "hen5at"), exception text (words with "-" at their breaks, such as
    "ta-ble") and a character file (one class a line: the normal form, then
    its variants, such as "aA"); the minimums default to 2 and 2.
    """

    def __init__(
        self,
        language: Union[str, int, None] = None,
        *,
        patterns: Optional[str] = None,
        exceptions: str = "",
        characters: str = "",
        left_min: Optional[int] = None,
        right_min: Optional[int] = None,
    ) -> None:
        if (language is None) == (patterns is None):
            raise TypeError("give either a language or patterns=")
        if not isinstance(exceptions, str) or not isinstance(characters, str):
            raise TypeError("exceptions and characters must be str")
        for name, value in (("left_min", left_min), ("right_min", right_min)):
            if value is not None:
                if not isinstance(value, int) or isinstance(value, bool):
                    raise TypeError(f"{name} must be int, not {type(value).__name__}")
                if value < 0:
                    raise ValueError(f"{name} must be 0 or more, not {value}")
        if language is not None:
            if not isinstance(language, (str, int)) or isinstance(language, bool):
                raise TypeError(f"language must be str or int, not {type(language).__name__}")
            super().__init__(language, left_min, right_min)
        else:
            if not isinstance(patterns, str):
                raise TypeError("patterns must be str")
            super().__init__(
                patterns,
                exceptions,
                characters,
                2 if left_min is None else left_min,
                2 if right_min is None else right_min,
            )

    def __reduce_ex__(self, protocol: int):
        # Every protocol rebuilds the value through the constructor.
        return (_restore, (type(self), self.__getstate__()))

    def __repr__(self) -> str:
        what = repr(self.language) if self.language is not None else "patterns=..."
        return f"Hyphenator({what}, left_min={self.left_min}, right_min={self.right_min})"


def _restore(cls: type, state: tuple) -> "Hyphenator":
    if len(state) == 4 and state[0] == 1:
        return cls(state[1], left_min=state[2], right_min=state[3])
    if len(state) == 6 and state[0] == 2:
        return cls(patterns=state[1], exceptions=state[2], characters=state[3],
                   left_min=state[4], right_min=state[5])
    raise ValueError("not the state of a Hyphenator")


class HtmlResult(str):
    """The hyphenated document (a str), with what could not be hyphenated:
    ``unknown_languages``, each ``lang`` value that names no rules, once, in
    order of appearance, and ``text_without_language``, whether some text had
    no language (no attribute and no default); and how it was read:
    ``markup``, "html" or "xhtml", and ``xml_error``, why a document to be
    read as XML was not well-formed, so that it was read as HTML ("" where it
    was not so)."""

    unknown_languages: List[str]
    text_without_language: bool
    markup: str
    xml_error: str

    def __new__(cls, document: str, unknown_languages: List[str],
                text_without_language: bool, markup: str = "html",
                xml_error: str = "") -> "HtmlResult":
        self = super().__new__(cls, document)
        self.unknown_languages = list(unknown_languages)
        self.text_without_language = bool(text_without_language)
        self.markup = markup
        self.xml_error = xml_error
        return self

    @property
    def document(self) -> str:
        """The document as a plain str."""
        return str.__str__(self)


def languages() -> List[dict]:
    """Every language: ``{"name", "affix", "left_min", "right_min", "tags"}``."""
    return _native.languages()


def licence(language: Union[str, int]) -> str:
    """The licence and origin notice of a language's patterns."""
    return _native.licence(language).decode("utf-8", "replace")


def _document_options(call: str, skip_classes: Sequence[str], language) -> List[str]:
    """The skip classes as a list, once the build and the arguments are checked."""
    if not hasattr(_native, call):
        raise RuntimeError("this build has no HTML or EPUB mode (TEXT_HYPHENATION_HTML=OFF)")
    classes = list(skip_classes)
    for name in classes:
        if not isinstance(name, str):
            raise TypeError(f"skip_classes must hold str, not {type(name).__name__}")
    if isinstance(language, bytes):
        raise TypeError("language must be str or int, not bytes")
    return classes


def hyphenate_html(
    document: str,
    language: Union[str, int, None] = None,
    *,
    separator: str = "\u00ad",
    skip_classes: Sequence[str] = ("donthyphenate",),
    code_classes: bool = True,
    markup: str = "detect",
    min_word_length: int = 0,
    case_policy: str = "all",
    skip_urls: bool = True,
    skip_emails: bool = True,
    skip_paths: bool = True,
    skip_identifiers: bool = True,
) -> HtmlResult:
    """An HTML or XHTML document with separators in its text content only.

    Each element is hyphenated in the language of its nearest ``lang`` or
    ``xml:lang`` attribute; ``language`` is the language of text outside
    them (None: such text is left alone). script, style, pre, code, kbd,
    samp, var, textarea, svg, math, title and elements of a skip class are
    left alone, and so (unless ``code_classes`` is false) are the code-like
    classes of documentation generators (DocBook's ``command``, Sphinx's
    ``manpage``, ...: see `CODE_CLASSES`); tags, attributes, comments and
    entities are kept byte for byte.

    ``markup`` says how the document is read: "detect" (as XML where it has
    an XML declaration or the XHTML namespace on its root element, else as
    HTML), "html" (by the HTML5 rules) or "xhtml" (as XML). A document to be
    read as XML that is not well-formed is read as HTML (see
    ``result.xml_error``). A str is text: a charset that the document
    declares does not apply to it.

    The result is a str (the document) that also tells what could not be
    hyphenated: ``result.unknown_languages`` and
    ``result.text_without_language`` (see `HtmlResult`).
    """
    classes = _document_options("hyphenate_html", skip_classes, language)
    document_, unknown, without, read_as, xml_error = _native.hyphenate_html(
        document, language, separator, classes, bool(code_classes), markup, min_word_length,
        case_policy, skip_urls, skip_emails, skip_paths, skip_identifiers,
    )
    return HtmlResult(document_, unknown, without, read_as, xml_error)


class EpubResult:
    """What hyphenating a book did: ``book``, the new book's bytes (None from
    `hyphenate_epub_file`); ``documents``, the content documents hyphenated;
    ``warnings``; ``unknown_languages``, each ``lang`` or ``dc:language``
    value that names no rules; ``text_without_language``."""

    __slots__ = ("book", "documents", "warnings", "unknown_languages", "text_without_language")

    def __init__(self, book, documents, warnings, unknown_languages, text_without_language):
        self.book = book
        self.documents = list(documents)
        self.warnings = list(warnings)
        self.unknown_languages = list(unknown_languages)
        self.text_without_language = bool(text_without_language)

    def __repr__(self) -> str:
        return (f"EpubResult(documents={self.documents!r}, warnings={self.warnings!r}, "
                f"unknown_languages={self.unknown_languages!r})")


def _epub(book, input, output, language, separator, skip_classes, code_classes,
          min_word_length, case_policy, skip_urls, skip_emails, skip_paths, skip_identifiers):
    classes = _document_options("hyphenate_epub", skip_classes, language)
    return EpubResult(*_native.hyphenate_epub(
        book, input, output, language, separator, classes, bool(code_classes), min_word_length,
        case_policy, skip_urls, skip_emails, skip_paths, skip_identifiers))


def hyphenate_epub(
    book: bytes,
    language: Union[str, int, None] = None,
    *,
    separator: str = "\u00ad",
    skip_classes: Sequence[str] = ("donthyphenate",),
    code_classes: bool = True,
    min_word_length: int = 0,
    case_policy: str = "all",
    skip_urls: bool = True,
    skip_emails: bool = True,
    skip_paths: bool = True,
    skip_identifiers: bool = True,
    _files: Optional[tuple] = None,
) -> EpubResult:
    """An EPUB book (its bytes) with separators in its XHTML content documents.

    Each document is hyphenated as `hyphenate_html` hyphenates XHTML, in its
    own language, else the package's ``dc:language``, else ``language``;
    every other entry is copied as it is stored. A damaged, encrypted or
    unsafe book raises HyphenationError. The new book is ``result.book``.
    """
    if _files is None and not isinstance(book, (bytes, bytearray, memoryview)):
        raise TypeError(f"book must be bytes, not {type(book).__name__}")
    source, target = _files if _files is not None else (None, None)
    return _epub(None if _files is not None else bytes(book), source, target, language,
                 separator, skip_classes, code_classes, min_word_length, case_policy,
                 skip_urls, skip_emails, skip_paths, skip_identifiers)


def hyphenate_epub_file(input: str, output: str, language: Union[str, int, None] = None,
                        **options) -> EpubResult:
    """As `hyphenate_epub` (and with its keyword options), from the file
    ``input`` to the file ``output`` (replaced whole once all is written),
    one content document in memory at a time."""
    return hyphenate_epub(None, language, _files=(os.fspath(input), os.fspath(output)),
                          **options)


def wrap(text: str, width: int = 70, lang: str = "en-US", **kwargs) -> List[str]:
    """`text` as lines of at most `width` columns, broken as TeX breaks a
    paragraph and hyphenated by the rules of `lang` where that makes better
    lines; the arguments of `texthyphenation.textwrap.TextWrapper` apply."""
    from . import textwrap

    return textwrap.wrap(text, width, lang=lang, **kwargs)


def fill(text: str, width: int = 70, lang: str = "en-US", **kwargs) -> str:
    """`wrap`'s lines joined by line feeds."""
    from . import textwrap

    return textwrap.fill(text, width, lang=lang, **kwargs)
