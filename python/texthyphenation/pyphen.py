"""A drop-in replacement for the pure-Python ``pyphen`` module.

    import texthyphenation.pyphen as pyphen
    dic = pyphen.Pyphen(lang="nl_NL")
    dic.inserted("lettergrepen")          # 'let-ter-gre-pen'
    dic.wrap("lettergrepen", 8)           # ('letter-', 'grepen')

Identical: the class ``Pyphen(lang=None, filename=None, left=2, right=2,
cache=True)`` with ``positions``, ``iterate``, ``wrap`` and ``inserted``; the
module-level ``LANGUAGES`` mapping (codes to dictionary names that
``Pyphen(filename=...)`` takes; reassign an entry to redirect a code) and
``language_fallback``; ``left`` and ``right`` default to 2; words are looked
up in lower case; an unknown code raises ``KeyError``.

Known differences:

- The dictionaries are the library's 73 embedded languages; ``LANGUAGES``
  names them "builtin:<Enumerator>" and holds every code that the library's
  language lookup knows (``de``, ``de_DE``, ``pt_BR`` through ``pt``, ...).
  ``filename=`` also reads a hyphenation dictionary in the ``.dic`` format of
  office suites: a charset first line, then one pattern a line; ``%``
  comment lines, ``LEFTHYPHENMIN``/``RIGHTHYPHENMIN`` lines (used unless
  ``left``/``right`` are given) and other upper-case keyword lines
  (``COMPOUNDLEFTHYPHENMIN``, ``NEXTLEVEL``, ...) are read; non-standard
  patterns with "/" replacement rules are refused with ValueError.
- ``positions`` returns plain ints (no ``data`` attribute: there are no
  non-standard hyphenations).
- To use a language's own minimums, pass ``left=None, right=None``.
- ``cache`` is accepted and changes nothing: no word is kept in memory, and
  hyphenators are shared anyway.
"""
from __future__ import annotations

import threading
from typing import Dict, Iterator, List, Optional, Tuple

from . import Hyphenator, _native

__all__ = ["LANGUAGES", "Pyphen", "language_fallback"]


def _code(tag: str) -> str:
    parts = tag.split("-")
    out = [parts[0].lower()]
    for part in parts[1:]:
        if len(part) == 2:
            out.append(part.upper())
        elif len(part) == 4 and part.isalpha():
            out.append(part.title())
        else:
            out.append(part.lower())
    return "_".join(out)


def _builtin_languages() -> Dict[str, str]:
    languages: Dict[str, str] = {}
    for entry in _native.languages():
        name = "builtin:" + entry["name"]
        for tag in [entry["affix"], *entry["tags"]]:
            languages.setdefault(_code(tag), name)
    return languages


#: Codes to dictionary names, as ``Pyphen(filename=...)`` takes them.
LANGUAGES: Dict[str, str] = _builtin_languages()


def language_fallback(language: str) -> Optional[str]:
    """The code in ``LANGUAGES`` that ``language`` falls back to, or None.

    Subtags are dropped from the end until a code matches, without regard to
    case and with "-" taken as "_": "de-DE-1996" gives "de_DE".
    """
    lowered = {code.lower(): code for code in LANGUAGES}
    parts = language.replace("-", "_").lower().split("_")
    while parts:
        code = "_".join(parts)
        if code in lowered:
            return lowered[code]
        parts.pop()
    return None


def _lower(word: str) -> str:
    """``word`` in lower case, one character for one: where str.lower() makes
    more characters of one (as "İ" gives "i" and a combining dot), that
    character is kept, and the library maps it as its lower-case letter."""
    lowered = word.lower()
    if len(lowered) == len(word):
        return lowered
    return "".join(c if len(c.lower()) != 1 else c.lower() for c in word)


_loaded: Dict[Tuple[str, Optional[int], Optional[int]], Hyphenator] = {}
_lock = threading.Lock()


def _read_dic(filename: str) -> Tuple[str, Optional[int], Optional[int]]:
    with open(filename, "rb") as f:
        raw = f.read()
    first, _, rest = raw.partition(b"\n")
    charset = first.strip().decode("ascii", "replace") or "utf-8"
    charset = {"ISO8859-1": "iso8859-1", "ISO8859-2": "iso8859-2", "ISO8859-15": "iso8859-15",
               "KOI8-R": "koi8-r", "microsoft-cp1251": "cp1251"}.get(charset, charset)
    try:
        text = rest.decode(charset)
    except (LookupError, UnicodeDecodeError):
        text = rest.decode("utf-8", "replace")
    patterns: List[str] = []
    left = right = None
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith("%") or line.startswith("#"):
            continue
        keyword, _, value = line.partition(" ")
        if keyword.isupper() and keyword.isalpha():
            if keyword == "LEFTHYPHENMIN":
                left = int(value)
            elif keyword == "RIGHTHYPHENMIN":
                right = int(value)
            continue
        if "/" in line:
            raise ValueError(
                f"{filename}: non-standard hyphenation rule {line!r} is not supported")
        patterns.append(line)
    return "\n".join(patterns) + "\n", left, right


def _hyphenator(filename: str, left: Optional[int], right: Optional[int]) -> Hyphenator:
    key = (filename, left, right)
    with _lock:
        found = _loaded.get(key)
    if found is not None:
        return found
    if filename.startswith("builtin:"):
        made = Hyphenator(filename[len("builtin:"):], left_min=left, right_min=right)
    else:
        patterns, file_left, file_right = _read_dic(filename)
        made = Hyphenator(
            patterns=patterns,
            left_min=left if left is not None else (file_left if file_left is not None else 2),
            right_min=right if right is not None else (file_right if file_right is not None else 2),
        )
    with _lock:
        return _loaded.setdefault(key, made)


class Pyphen:
    """Hyphenation by the rules of one dictionary.

    ``lang`` is a code looked up with ``language_fallback`` in
    ``LANGUAGES``; ``filename`` names a dictionary directly. ``left`` and
    ``right`` are the least number of characters in front of the first and
    behind the last hyphen (2 and 2; None for the language's own).
    """

    def __init__(self, filename: Optional[str] = None, lang: Optional[str] = None,
                 left: Optional[int] = 2, right: Optional[int] = 2, cache: bool = True) -> None:
        if not filename:
            if lang is None:
                raise KeyError(lang)
            code = language_fallback(lang)
            filename = LANGUAGES[code if code is not None else lang]
        self.left = left
        self.right = right
        self.hd = _hyphenator(filename, left, right)

    def positions(self, word: str) -> List[int]:
        """The positions in ``word`` where a hyphen may go, ascending."""
        return self.hd.positions(_lower(word))

    def iterate(self, word: str) -> Iterator[Tuple[str, str]]:
        """Every way to cut ``word`` in two, from the last break to the first."""
        for position in reversed(self.positions(word)):
            yield word[:position], word[position:]

    def wrap(self, word: str, width: int, hyphen: str = "-") -> Optional[Tuple[str, str]]:
        """The longest first part, with ``hyphen``, that fits in ``width``
        characters, and the rest; None when no break fits."""
        width -= len(hyphen)
        for w1, w2 in self.iterate(word):
            if len(w1) <= width:
                return w1 + hyphen, w2
        return None

    def inserted(self, word: str, hyphen: str = "-") -> str:
        """``word`` with ``hyphen`` at every break."""
        letters = list(word)
        for position in reversed(self.positions(word)):
            letters.insert(position, hyphen)
        return "".join(letters)

    __call__ = iterate
