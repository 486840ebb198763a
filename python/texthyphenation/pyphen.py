"""A drop-in replacement for the pure-Python ``pyphen`` module.

    import texthyphenation.pyphen as pyphen
    dic = pyphen.Pyphen(lang="nl_NL")
    dic.inserted("lettergrepen")          # 'let-ter-gre-pen'
    dic.wrap("lettergrepen", 8)           # ('letter-', 'grepen')
    pyphen.Pyphen(lang="hu", left=1, right=1).inserted("kulissza")   # 'ku-lisz-sza'

Identical: the class ``Pyphen(filename=None, lang=None, left=2, right=2,
cache=True)`` with ``positions`` (ints whose ``data`` holds a change of
spelling: the replacement with "=" at the hyphen, its start relative to the
position, and how many letters it replaces), ``iterate``, ``wrap`` and
``inserted`` (changes applied, in capitals for a word in capitals); the
module-level ``LANGUAGES`` mapping (the names of the dictionaries Pyphen
ships, such as ``nl_NL``, ``hu_HU``, ``sr_Latn``, ``sr``, and their short
forms, to dictionaries that ``Pyphen(filename=...)`` takes; reassign an entry
to redirect a code) and ``language_fallback``; words are looked up in lower
case; an unknown code raises ``KeyError``.

Which dictionary a code takes: the office suites' dictionary of the system
where one is installed for it (Debian's hyphen-* packages, under
/usr/share/hyphen, as Debian's own Pyphen reads them), so that a program
hyphenates as it did with Pyphen; else the library's built-in language of
that code ("builtin:<Enumerator>"). ``Pyphen(filename=...)`` reads any
``.dic`` file through the library's reader, non-standard rules included.

Known differences:

- A ``.dic`` file is read as libhyphen reads it (its two levels, NOHYPHEN,
  its automaton), then Pyphen's ``left`` and ``right`` apply to the break
  positions.
- With a built-in language ``positions`` carries no ``data`` (its patterns
  change no spelling); pass ``left=None, right=None`` for its own minimums.
- ``cache`` is accepted and changes nothing: dictionaries are shared anyway.
"""
from __future__ import annotations

import os
import threading
from typing import Dict, Iterator, List, Optional, Tuple

from . import Hyphenator, _native

__all__ = ["LANGUAGES", "DataInt", "Pyphen", "language_fallback"]


# The dictionaries that Pyphen ships, by the name it gives them.
_PYPHEN_NAMES = (
    "af_ZA", "as_IN", "be_BY", "bg_BG", "ca", "cs_CZ", "da_DK", "de", "de_AT", "de_CH",
    "el_GR", "en_GB", "en_US", "eo", "es", "et_EE", "fr", "gl", "hr_HR", "hu_HU", "id_ID",
    "is", "it_IT", "lt", "lv_LV", "mn_MN", "nb_NO", "nl_NL", "nn_NO", "pa_IN", "pl_PL",
    "pt_BR", "pt_PT", "ro_RO", "ru_RU", "sk_SK", "sl_SI", "sq_AL", "sr", "sr_Latn", "sv",
    "te_IN", "th_TH", "uk_UA", "zu_ZA",
)
_SYSTEM = "/usr/share/hyphen"


def _system_dictionary(name: str) -> Optional[str]:
    """The installed dictionary for ``name``: its own file, else the one
    file of its language (hyph_sv_SE.dic for "sv")."""
    own = os.path.join(_SYSTEM, f"hyph_{name}.dic")
    if os.path.isfile(own):
        return own
    if "_" not in name:
        try:
            found = sorted(f for f in os.listdir(_SYSTEM)
                           if f.startswith(f"hyph_{name}_") and f.endswith(".dic"))
        except OSError:
            found = []
        if found:
            return os.path.join(_SYSTEM, found[0])
    return None


def _languages() -> Dict[str, str]:
    builtin: Dict[str, str] = {}
    for entry in _native.languages():
        for tag in [entry["affix"], *entry["tags"]]:
            builtin.setdefault(tag.lower().replace("-", "_"), "builtin:" + entry["name"])
    languages: Dict[str, str] = {}
    for name in _PYPHEN_NAMES:
        for key in (name, name.split("_")[0]):
            if key in languages:
                continue
            value = _system_dictionary(key) or builtin.get(key.lower())
            if value is None and key == name:
                # No rules of its own region (pt_BR): its language's.
                value = builtin.get(name.split("_")[0].lower())
            if value is None and key != name:
                value = languages.get(name)
            if value is not None:
                languages[key] = value
    return languages


#: Codes to dictionary names, as ``Pyphen(filename=...)`` takes them.
LANGUAGES: Dict[str, str] = _languages()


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
_dictionaries: Dict[str, "_native.Dictionary"] = {}
_lock = threading.Lock()


def _hyphenator(name: str, left: Optional[int], right: Optional[int]) -> Hyphenator:
    key = (name, left, right)
    with _lock:
        found = _loaded.get(key)
    if found is not None:
        return found
    made = Hyphenator(name[len("builtin:"):], left_min=left, right_min=right)
    with _lock:
        return _loaded.setdefault(key, made)


def _dictionary(filename: str) -> "_native.Dictionary":
    with _lock:
        found = _dictionaries.get(filename)
    if found is not None:
        return found
    made = _native.Dictionary(filename)
    with _lock:
        return _dictionaries.setdefault(filename, made)


class DataInt(int):
    """A break position; ``data`` is its change of spelling, or None: the
    replacement (with "=" where the hyphen goes), where it starts relative to
    the position, and how many letters it replaces."""

    def __new__(cls, value: int, data: Optional[Tuple[str, int, int]] = None,
                reference: Optional["DataInt"] = None) -> "DataInt":
        obj = int.__new__(cls, value)
        obj.data = reference.data if reference is not None else data
        return obj


class Pyphen:
    """Hyphenation by the rules of one dictionary.

    ``lang`` is a code looked up with ``language_fallback`` in
    ``LANGUAGES``; ``filename`` names a dictionary directly (a ``.dic``
    file, or a "builtin:" name of ``LANGUAGES``). ``left`` and ``right`` are
    the least number of characters in front of the first and behind the last
    hyphen.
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
        if filename.startswith("builtin:"):
            self.hd = _hyphenator(filename, left, right)
            self._dic = None
        else:
            self.hd = None
            self._dic = _dictionary(filename)

    def positions(self, word: str) -> List[DataInt]:
        """The positions in ``word`` where a hyphen may go, ascending."""
        if self._dic is None:
            return [DataInt(p) for p in self.hd.positions(_lower(word))]
        left = 1 if self.left is None else self.left
        right = 1 if self.right is None else self.right
        out: List[DataInt] = []
        for position, start, length, before, after in self._dic.breaks(_lower(word), 1, 1):
            if not left <= position <= len(word) - right:
                continue
            if length or before or after:
                out.append(DataInt(position, data=(before + "=" + after, start - position, length)))
            else:
                out.append(DataInt(position))
        return out

    def iterate(self, word: str) -> Iterator[Tuple[str, str]]:
        """Every way to cut ``word`` in two, from the last break to the first,
        with the change of spelling of each."""
        for position in reversed(self.positions(word)):
            if position.data:
                change, index, cut = position.data
                if word.isupper():
                    change = change.upper()
                first, _, second = change.partition("=")
                yield word[:position + index] + first, second + word[position + index + cut:]
            else:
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
        """``word`` with ``hyphen`` at every break, changes applied."""
        letters = list(word)
        for position in reversed(self.positions(word)):
            if position.data:
                change, index, cut = position.data
                if word.isupper():
                    change = change.upper()
                letters[position + index:position + index + cut] = change.replace("=", hyphen)
            else:
                letters.insert(position, hyphen)
        return "".join(letters)

    __call__ = iterate
