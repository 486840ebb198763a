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

A `Hyphenator` is immutable: share one between threads, pickle it to send it
to worker processes. Calls on many words (`hyphenate_many`, `positions_many`,
`hyphenate_text`, `hyphenate_html`) release the GIL while they work.

Programs written for the pure-Python hyphenator's interface switch with
``import texthyphenation.pyphen as pyphen``.
"""
from __future__ import annotations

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
    "__version__",
]

__version__: str = _native.__version__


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

    def __repr__(self) -> str:
        what = repr(self.language) if self.language is not None else "patterns=..."
        return f"Hyphenator({what}, left_min={self.left_min}, right_min={self.right_min})"


def languages() -> List[dict]:
    """Every language: ``{"name", "affix", "left_min", "right_min", "tags"}``."""
    return _native.languages()


def licence(language: Union[str, int]) -> str:
    """The licence and origin notice of a language's patterns."""
    return _native.licence(language).decode("utf-8", "replace")


def hyphenate_html(
    document: str,
    language: Union[str, int, None] = None,
    *,
    separator: str = "\u00ad",
    skip_classes: Sequence[str] = ("donthyphenate",),
    min_word_length: int = 0,
    case_policy: str = "all",
    skip_urls: bool = True,
    skip_emails: bool = True,
    skip_paths: bool = True,
    skip_identifiers: bool = True,
) -> str:
    """An HTML or XHTML document with separators in its text content only.

    Each element is hyphenated in the language of its nearest ``lang`` or
    ``xml:lang`` attribute; ``language`` is the language of text outside
    them (None: such text is left alone). script, style, pre, code, kbd,
    samp, var, textarea, svg, math, title and elements of a skip class are
    left alone; tags, attributes, comments and entities are kept byte for
    byte.
    """
    if not hasattr(_native, "hyphenate_html"):
        raise RuntimeError("this build has no HTML mode (TEXT_HYPHENATION_HTML=OFF)")
    result = _native.hyphenate_html(
        document, language, separator, list(skip_classes), min_word_length, case_policy,
        skip_urls, skip_emails, skip_paths, skip_identifiers,
    )
    return result[0]
