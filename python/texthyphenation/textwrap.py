"""Python's ``textwrap``, with hyphenation and TeX's line breaking.

    >>> from texthyphenation import textwrap
    >>> textwrap.wrap("The hyphenation of typesetting systems", width=12)
    ['The hyphen-', 'ation of', 'typesetting', 'systems']

Every name of the standard module is here and takes its arguments
(``initial_indent``, ``subsequent_indent``, ``expand_tabs``, ``tabsize``,
``replace_whitespace``, ``fix_sentence_endings``, ``break_long_words``,
``break_on_hyphens``, ``drop_whitespace``, ``max_lines``, ``placeholder``),
plus:

- ``hyphenate=True``: words may break at their hyphenation points (the
  running-text rules of ``lang``, default ``"en-US"``; URLs, e-mail
  addresses and identifiers stay whole);
- ``algorithm="optimal"``: each paragraph is broken as TeX breaks it, weighing
  all of its lines together; ``"greedy"`` fills each line in turn as the
  standard module does;
- ``justify=False``: with ``True``, the spaces of every line but the last
  stretch to fill the width;
- TeX's parameters for the optimal algorithm: ``tolerance`` (10000),
  ``pretolerance`` (100), ``hyphen_penalty`` (50), ``ex_hyphen_penalty`` (50),
  ``line_penalty`` (10), ``adj_demerits`` (10000),
  ``double_hyphen_demerits`` (10000), ``final_hyphen_demerits`` (5000),
  ``looseness`` (0), and in columns ``emergency_stretch`` (0), ``space``,
  ``stretch``, ``shrink`` and ``rightskip`` (the stretch at each line's end:
  4 when ragged, 0 when justified).

With ``hyphenate=False, algorithm="greedy"`` (and no ``justify``) every call
gives exactly what the standard module gives, so a program can switch with
one import and then turn the improvements on.

The optimal algorithm measures characters by their East Asian width (wide
characters take two columns, combining marks none) and keeps the white space
between words as it stands; ``drop_whitespace=False`` and the greedy
algorithm's other details apply to ``algorithm="greedy"`` only.
"""
from __future__ import annotations

import re
import textwrap as _std
from typing import Dict, List, Optional

from . import _texthyphenation as _native

__all__ = ["TextWrapper", "wrap", "fill", "shorten", "dedent", "indent"]

dedent = _std.dedent
indent = _std.indent

_TEX_PARAMETERS = (
    "tolerance",
    "pretolerance",
    "hyphen_penalty",
    "ex_hyphen_penalty",
    "line_penalty",
    "adj_demerits",
    "double_hyphen_demerits",
    "final_hyphen_demerits",
    "looseness",
    "emergency_stretch",
    "space",
    "stretch",
    "shrink",
    "rightskip",
)

# A sentence's end followed by one space (as the standard module finds it).
_SENTENCE_END = re.compile(r"(?<=[a-z][.!?])([\"']?) (?=[^ ])")

_hyphenators: Dict[str, object] = {}


def _hyphenator(lang: str):
    h = _hyphenators.get(lang)
    if h is None:
        from . import Hyphenator

        h = _hyphenators[lang] = Hyphenator(lang)
    return h


class TextWrapper(_std.TextWrapper):
    """The standard module's `TextWrapper`, with hyphenation, TeX's optimal
    line breaking and justification (see the module's documentation)."""

    def __init__(
        self,
        *args,
        hyphenate: bool = True,
        justify: bool = False,
        algorithm: str = "optimal",
        lang: str = "en-US",
        **kwargs,
    ) -> None:
        # The standard module's arguments go to it, TeX's stay here.
        parameters = {k: kwargs.pop(k) for k in _TEX_PARAMETERS if k in kwargs}
        super().__init__(*args, **kwargs)
        if algorithm not in ("optimal", "greedy"):
            raise ValueError("algorithm must be 'optimal' or 'greedy', not %r" % (algorithm,))
        self.hyphenate = hyphenate
        self.justify = justify
        self.algorithm = algorithm
        self.lang = lang
        self.parameters = parameters

    # The standard module's checks, before any work.
    def _check(self) -> None:
        if self.width <= 0:
            raise ValueError("invalid width %r (must be > 0)" % self.width)
        if self.max_lines is not None:
            indent = self.subsequent_indent if self.max_lines > 1 else self.initial_indent
            if len(indent) + len(self.placeholder.lstrip()) > self.width:
                raise ValueError("placeholder too large for max width")

    def wrap(self, text: str) -> List[str]:
        if self.algorithm == "greedy" and not self.hyphenate and not self.justify:
            return super().wrap(text)
        self._check()
        if self.algorithm == "greedy":
            lines = self._wrap_chunks(self._split_and_fix(text))
            return self._justified(lines) if self.justify else lines
        return self._optimal(text)

    def _split_and_fix(self, text: str) -> List[str]:
        chunks = self._split_chunks(text)
        if self.fix_sentence_endings:
            self._fix_sentence_endings(chunks)
        return chunks

    # -- the optimal algorithm ------------------------------------------------

    def _optimal(self, text: str) -> List[str]:
        wrapping, munged, _, _ = self._wrapping()
        if munged:
            text = self._munge_whitespace(text)
        if self.fix_sentence_endings:
            text = _SENTENCE_END.sub(r"\1  ", text)
        lines = wrapping.wrap(text)
        if self.max_lines is not None and len(lines) > self.max_lines:
            lines = self._placeholder(lines[: self.max_lines])
        return lines

    # The native settings for the wrapper's attributes, made once and made
    # again after any attribute changes (or the parameters do): the
    # settings, whether the text is munged here first (where a subclass has
    # its own munging, or the sentence endings need the munged text), the
    # parameters they were made with, and whether `fill` is one native call
    # (nothing is done to the text or the lines here, and `wrap` is this
    # class's own).
    def _wrapping(self):
        made = self.__dict__.get("_made")
        if made is not None and made[2] == self.parameters:
            return made
        native = type(self)._munge_whitespace is _std.TextWrapper._munge_whitespace
        if self.fix_sentence_endings:
            native = False
        wrapping = _native.Wrapping(
            self.width,
            _hyphenator(self.lang) if self.hyphenate else None,
            self.hyphenate,
            self.justify,
            False,
            len(self.initial_indent),
            len(self.subsequent_indent),
            True,
            self.break_long_words,
            self.break_on_hyphens,
            self.parameters,
            max(self.tabsize, 0) if native and self.expand_tabs else -1,
            native and self.replace_whitespace,
            self.initial_indent,
            self.subsequent_indent,
        )
        whole = (
            native
            and self.algorithm == "optimal"
            and self.max_lines is None
            and type(self).wrap is TextWrapper.wrap
            and type(self)._optimal is TextWrapper._optimal
        )
        made = self.__dict__["_made"] = (wrapping, not native, dict(self.parameters), whole)
        return made

    def __setattr__(self, name: str, value) -> None:
        super().__setattr__(name, value)
        self.__dict__.pop("_made", None)

    # Copies and pickles carry the attributes, not the native settings.
    def __getstate__(self) -> dict:
        state = self.__dict__.copy()
        state.pop("_made", None)
        return state

    def fill(self, text: str) -> str:
        made = self.__dict__.get("_made")
        if made is not None and made[3] and made[2] == self.parameters:
            return made[0].fill(text)
        if self.algorithm == "optimal":
            self._check()
            made = self._wrapping()
            if made[3]:
                return made[0].fill(text)
        return "\n".join(self.wrap(text))

    # The last kept line ends in the placeholder: words leave it from the
    # end until it fits, as the standard module makes room.
    def _placeholder(self, lines: List[str]) -> List[str]:
        indent = self.subsequent_indent if len(lines) > 1 else self.initial_indent
        last = lines[-1]
        while len(last) > len(indent):
            if last[-1:].strip() and len(last) + len(self.placeholder) <= self.width:
                lines[-1] = last + self.placeholder
                return lines
            cut = last.rstrip()
            space = max(cut.rfind(" "), len(indent) - 1)
            last = cut[: space + 1] if cut == last else cut
        del lines[-1]
        if lines:
            previous = lines[-1].rstrip()
            if len(previous) + len(self.placeholder) <= self.width:
                lines[-1] = previous + self.placeholder
                return lines
        lines.append(indent + self.placeholder.lstrip())
        return lines

    # -- the greedy algorithm, with hyphenation and justification -----------

    def _pieces(self, word: str) -> List[str]:
        if not self.hyphenate or not word.strip():
            return [word]
        return _hyphenator(self.lang).hyphenate_text(word, "\x00").split("\x00")

    def _wrap_chunks(self, chunks: List[str]) -> List[str]:
        if not self.hyphenate:
            return super()._wrap_chunks(chunks)
        # The standard module's loop, where a chunk that does not fit may
        # leave its first pieces, and a hyphen, on the line.
        lines: List[str] = []
        chunks.reverse()
        while chunks:
            cur_line: List[str] = []
            cur_len = 0
            indent = self.subsequent_indent if lines else self.initial_indent
            width = self.width - len(indent)
            if self.drop_whitespace and chunks[-1].strip() == "" and lines:
                del chunks[-1]
            while chunks:
                length = len(chunks[-1])
                if cur_len + length <= width:
                    cur_line.append(chunks.pop())
                    cur_len += length
                    continue
                pieces = self._pieces(chunks[-1])
                for k in range(len(pieces) - 1, 0, -1):
                    head = "".join(pieces[:k])
                    if cur_len + len(head) + 1 <= width and head[-1:].isalpha():
                        cur_line.append(head + "-")
                        cur_len += len(head) + 1
                        chunks[-1] = "".join(pieces[k:])
                        break
                break
            if chunks and len(chunks[-1]) > width and not cur_line:
                self._handle_long_word(chunks, cur_line, cur_len, width)
                cur_len = sum(map(len, cur_line))
            if self.drop_whitespace and cur_line and cur_line[-1].strip() == "":
                cur_len -= len(cur_line[-1])
                del cur_line[-1]
            if cur_line:
                lines.append(indent + "".join(cur_line))
        if self.max_lines is not None and len(lines) > self.max_lines:
            lines = self._placeholder(lines[: self.max_lines])
        return lines

    def _justified(self, lines: List[str]) -> List[str]:
        out = []
        for k, line in enumerate(lines):
            indent = self.subsequent_indent if k else self.initial_indent
            body = line[len(indent) :]
            words = body.split(" ")
            gaps = len(words) - 1
            extra = self.width - len(line)
            if k == len(lines) - 1 or gaps <= 0 or extra <= 0:
                out.append(line)
                continue
            # The extra spaces spread evenly, the last gap always among them.
            parts = [words[0]]
            for g in range(gaps):
                more = (extra * (g + 1)) // gaps - (extra * g) // gaps
                parts.append(" " * (1 + more) + words[g + 1])
            out.append(indent + "".join(parts))
        return out


# The wrappers of the functions below, by their arguments: a program that
# calls `fill(text, 72)` again and again has its settings made once, as if
# it kept a `TextWrapper` of its own. No caller sees these wrappers.
_wrappers: Dict[tuple, TextWrapper] = {}
_KEPT = 64


def _wrapper(width, kwargs) -> TextWrapper:
    key = (width, tuple(sorted(kwargs.items())))
    try:
        w = _wrappers.get(key)
    except TypeError:  # an argument that is no key: a wrapper of its own
        return TextWrapper(width=width, **kwargs)
    if w is None:
        w = TextWrapper(width=width, **kwargs)
        if len(_wrappers) >= _KEPT:
            _wrappers.clear()
        _wrappers[key] = w
    return w


def wrap(text: str, width: int = 70, **kwargs) -> List[str]:
    """`text` as lines of at most `width` columns (see `TextWrapper`)."""
    return _wrapper(width, kwargs).wrap(text)


def fill(text: str, width: int = 70, **kwargs) -> str:
    """`wrap`'s lines joined by line feeds."""
    return _wrapper(width, kwargs).fill(text)


def shorten(text: str, width: int, **kwargs) -> str:
    """`text` with its white space collapsed, cut to fit `width` with the
    placeholder at its end, as the standard module's `shorten` (without
    hyphenation unless ``hyphenate=True`` is given)."""
    kwargs.setdefault("hyphenate", False)
    w = TextWrapper(width=width, max_lines=1, **kwargs)
    return w.fill(" ".join(text.strip().split()))
