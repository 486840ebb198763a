"""Tests of texthyphenation.textwrap: the standard module's own tests with the
improvements off, the same results on real texts, and the optimal algorithm."""
import os
import pickle
import sys
import textwrap as std
import types
import unicodedata
import unittest

import pytest

import texthyphenation
from texthyphenation import textwrap as tw

DATA = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data")
CPYTHON_TESTS = "/usr/lib/python%d.%d/test/test_textwrap.py" % sys.version_info[:2]


class _Greedy(tw.TextWrapper):
    def __init__(self, *args, **kwargs):
        kwargs.setdefault("hyphenate", False)
        kwargs.setdefault("algorithm", "greedy")
        super().__init__(*args, **kwargs)


def _greedy_module():
    """This module as a program that switched without turning anything on."""
    m = types.ModuleType("textwrap")
    m.TextWrapper = _Greedy
    m.wrap = lambda text, width=70, **kw: _Greedy(width=width, **kw).wrap(text)
    m.fill = lambda text, width=70, **kw: _Greedy(width=width, **kw).fill(text)
    m.shorten = lambda text, width, **kw: tw.shorten(
        text, width, algorithm=kw.pop("algorithm", "greedy"), **kw
    )
    m.dedent, m.indent = tw.dedent, tw.indent
    return m


@pytest.mark.skipif(not os.path.exists(CPYTHON_TESTS), reason="needs libpython3-testsuite")
def test_cpython_textwrap_tests_pass_with_the_improvements_off(monkeypatch):
    monkeypatch.setitem(sys.modules, "textwrap", _greedy_module())
    module = types.ModuleType("cpython_test_textwrap")
    module.__file__ = CPYTHON_TESTS
    with open(CPYTHON_TESTS, encoding="utf-8") as f:
        exec(compile(f.read(), CPYTHON_TESTS, "exec"), module.__dict__)
    suite = unittest.defaultTestLoader.loadTestsFromModule(module)
    result = unittest.TestResult()
    suite.run(result)
    problems = result.failures + result.errors
    assert result.testsRun > 50
    assert not problems, "\n".join(str(p[0]) + "\n" + p[1] for p in problems[:3])


def _texts():
    with open(os.path.join(DATA, "multilingual.txt"), encoding="utf-8") as f:
        yield f.read()
    yield open(os.path.join(os.path.dirname(__file__), "..", "README.md"), encoding="utf-8").read()


@pytest.mark.parametrize("width", [1, 7, 20, 41, 72])
@pytest.mark.parametrize(
    "options",
    [
        {},
        {"initial_indent": "* ", "subsequent_indent": "  ", "fix_sentence_endings": True},
        {"break_long_words": False, "break_on_hyphens": False, "drop_whitespace": False},
        {"replace_whitespace": False, "expand_tabs": False, "max_lines": 3},
    ],
)
def test_greedy_without_hyphenation_is_the_standard_module(width, options):
    if width < 5 and "max_lines" in options:
        pytest.skip("the placeholder does not fit")
    for text in _texts():
        for paragraph in text.split("\n\n")[:40]:
            ours = tw.wrap(paragraph, width, hyphenate=False, algorithm="greedy", **options)
            assert ours == std.wrap(paragraph, width, **options)


def _columns(line):
    return sum(
        0 if unicodedata.combining(c) else 2 if unicodedata.east_asian_width(c) in "WF" else 1
        for c in line
    )


def _words(lines):
    text = ""
    for line in lines:
        if line.endswith("-") and line[-2:-1].isalpha():
            text += line[:-1]
        else:
            text += line + " "
    return text.split()


PROSE = (
    "Hyphenation lets a paragraph keep its lines even: the extraordinarily long words of "
    "typesetting, such as incomprehensibilities and characteristically, would otherwise "
    "leave wide gaps. The optimal algorithm weighs every line of the paragraph at once."
)


@pytest.mark.parametrize("width", [12, 20, 33, 60])
def test_optimal_lines_fit_and_keep_the_words(width):
    for justify in (False, True):
        lines = tw.wrap(PROSE, width, justify=justify)
        assert all(_columns(l) <= width for l in lines), lines
        assert _words(lines) == PROSE.split()
        if justify:  # every line but the last that has a space to stretch
            assert all(len(l) == width for l in lines[:-1] if " " in l), lines


def test_optimal_hyphenates_only_where_it_helps():
    assert tw.wrap("The hyphenation of typesetting systems", width=12) == [
        "The hyphen-",
        "ation of",
        "typesetting",
        "systems",
    ]
    assert not any(l.endswith("-") for l in tw.wrap(PROSE, 20, hyphenate=False))
    # Fewer lines with hyphenation at a narrow width, never more.
    assert len(tw.wrap(PROSE, 16)) <= len(tw.wrap(PROSE, 16, hyphenate=False))
    # A language of its own.
    assert texthyphenation.wrap("Silbentrennung Silbentrennung", 10, lang="de", pretolerance=-1) == [
        "Silben-",
        "trennung",
        "Silben-",
        "trennung",
    ]


def test_optimal_options():
    assert tw.wrap("", 10) == [] and tw.wrap("   ", 10) == []
    lines = tw.wrap(PROSE, 30, initial_indent="> ", subsequent_indent="  ", max_lines=3)
    assert lines[0].startswith("> ") and lines[1].startswith("  ")
    assert len(lines) == 3 and lines[-1].endswith(" [...]") and len(lines[-1]) <= 30
    assert tw.wrap("a" * 25, 10, hyphenate=False) == ["a" * 10, "a" * 10, "a" * 5]
    assert tw.wrap("a" * 25, 10, hyphenate=False, break_long_words=False) == ["a" * 25]
    assert tw.wrap("well-known", 6, hyphenate=False) == ["well-", "known"]
    assert tw.wrap("well-known", 10, hyphenate=False, break_on_hyphens=False) == ["well-known"]
    assert tw.wrap("well-known", 6, hyphenate=False, break_on_hyphens=False) == ["well-k", "nown"]
    assert tw.fill("one two three", 8, hyphenate=False) == "one two\nthree"
    assert texthyphenation.fill("one two three", 8) == "one two\nthree"
    assert tw.wrap("End. Next", 20, fix_sentence_endings=True) == ["End.  Next"]
    assert tw.shorten("Hello  world!", width=12) == std.shorten("Hello  world!", width=12)


def test_a_wrapper_follows_its_attributes_from_call_to_call():
    w = tw.TextWrapper(width=30)
    assert w.fill(PROSE) == "\n".join(tw.wrap(PROSE, 30))
    w.width = 16
    assert w.fill(PROSE) == "\n".join(tw.wrap(PROSE, 16))
    w.initial_indent, w.hyphenate = "* ", False
    assert w.fill(PROSE) == "\n".join(tw.wrap(PROSE, 16, initial_indent="* ", hyphenate=False))
    w.parameters["looseness"] = 1  # a change in place counts too
    assert w.wrap(PROSE) == tw.wrap(PROSE, 16, initial_indent="* ", hyphenate=False, looseness=1)
    w.max_lines = 2
    assert w.fill(PROSE).count("\n") == 1
    # A copy is a wrapper with the same attributes; fill goes through a
    # subclass's own wrap.
    assert pickle.loads(pickle.dumps(w)).fill(PROSE) == w.fill(PROSE)

    class Shouting(tw.TextWrapper):
        def wrap(self, text):
            return [line.upper() for line in super().wrap(text)]

    assert Shouting(width=30).fill(PROSE) == "\n".join(tw.wrap(PROSE, 30)).upper()


def test_the_functions_give_what_a_wrapper_of_their_own_gives():
    # More settings than the functions keep wrappers for, each asked twice.
    for _ in range(2):
        for width in range(8, 40):
            for options in ({}, {"justify": True}, {"hyphenate": False}, {"initial_indent": "> "}):
                expected = tw.TextWrapper(width=width, **options).wrap(PROSE)
                assert tw.wrap(PROSE, width, **options) == expected, (width, options)
                assert tw.fill(PROSE, width, **options) == "\n".join(expected), (width, options)
    assert texthyphenation.fill(PROSE, 30, lang="de") == tw.TextWrapper(width=30, lang="de").fill(PROSE)


def test_errors_as_the_standard_module_raises_them():
    with pytest.raises(ValueError, match="invalid width"):
        tw.wrap("text", 0)
    with pytest.raises(ValueError, match="placeholder too large"):
        tw.wrap("some text here", 4, max_lines=1)
    with pytest.raises(ValueError, match="algorithm"):
        tw.TextWrapper(algorithm="best")
    with pytest.raises(TypeError):
        tw.TextWrapper(toleranse=100)
    with pytest.raises(ValueError):
        tw.wrap("text", 10, space=-1)


class _PythonMunging(tw.TextWrapper):
    def _munge_whitespace(self, text):  # the standard module's steps, in Python
        return super()._munge_whitespace(text)


@pytest.mark.parametrize("tabsize", [0, 1, 3, 8])
@pytest.mark.parametrize("replace", [True, False])
def test_tabs_and_white_space_as_the_standard_module_munges_them(tabsize, replace):
    texts = ["a\tb", "\u00e9\tx", "\t\tab\r\tcd\n\te", "x\vy\fz", "\u65e5\u672c\t\u8a9e", "\U0001F600\tq"]
    for text in texts:
        for width in (3, 40):
            options = dict(width=width, tabsize=tabsize, replace_whitespace=replace, hyphenate=False)
            assert tw.TextWrapper(**options).wrap(text) == _PythonMunging(**options).wrap(text), text
