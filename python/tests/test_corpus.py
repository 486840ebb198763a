"""The scaling-out example on a small corpus: two worker processes, with
multiprocessing and with a Dask LocalCluster, give a single process's result."""
import importlib
import pathlib
import sys

import pytest

from texthyphenation import Hyphenator

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "python" / "corpus.py"


def load_example():
    # Imported by name, so that worker processes can import it too.
    if str(EXAMPLE.parent) not in sys.path:
        sys.path.insert(0, str(EXAMPLE.parent))
    return importlib.import_module("corpus")


WORDS = ["Silbentrennung", "Donaudampfschiff", "Schifffahrt", "Hyphenation", "", "Kapitän"] * 7000


def test_multiprocessing_matches_one_process():
    corpus = load_example()
    h = Hyphenator("de")
    expected = corpus.single_process(h, WORDS, "-", False)
    assert expected[0] == "Sil-ben-tren-nung"
    assert corpus.with_multiprocessing(h, WORDS, "-", False, workers=2) == expected


def test_dask_matches_one_process():
    pytest.importorskip("distributed")
    corpus = load_example()
    h = Hyphenator("de")
    lines = ["Die Silbentrennung im Donaudampfschiff.", "https://example.com bleibt."] * 500
    expected = corpus.single_process(h, lines, "-", True)
    assert corpus.with_dask(h, lines, "-", True, workers=2) == expected
