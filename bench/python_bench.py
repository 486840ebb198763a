"""ns per word through the Python package beside the pure-Python hyphenator
(Debian's python3-pyphen, with and without its word cache), on the word
lists that bench/compare extracts. Run by bench/compare:

    python3 bench/python_bench.py WORDS_DIR [CXX_RESULTS_JSON]
    python3 bench/python_bench.py --many WORDS_DIR
    python3 bench/python_bench.py --threads WORDS_DIR

With --many: hyphenate_many alone, the best of three runs, a line per list
(bench/compare runs it in each of its rounds, beside the C++ figures). The
table takes its many figure and ratio from CXX_RESULTS_JSON where that has
them (those rounds), else measures them itself.

With --threads: hyphenate_many's wall time per word on one thread, with
threads=2 and threads=4, and split over 4 threads of the caller's own (which
the GIL serialises where the result's objects are made); run it on as many
cores as it uses.
"""
import json
import os
import sys
import threading
import time

from texthyphenation import Hyphenator

LISTS = {"en": ("en-US", "hyph_en_US.dic"), "de": ("de-1996", "hyph_de_DE.dic"), "hu": ("hu", "hyph_hu_HU.dic")}
REPEATS = int(os.environ.get("REPETITIONS", "5"))


def best(fn, count):
    """The median over REPEATS runs, in ns per item."""
    times = []
    for _ in range(REPEATS):
        start = time.perf_counter_ns()
        fn()
        times.append((time.perf_counter_ns() - start) / count)
    times.sort()
    return times[len(times) // 2]


def read_words(words_dir, name):
    """The word list `name` (en, de, hu), one word a line."""
    with open(os.path.join(words_dir, name + ".txt"), encoding="utf-8") as f:
        return [w.strip() for w in f if w.strip()]


def threads_table(words_dir):
    print(f"{'threads':8} {'many ns':>9} {'threads=2':>10} {'threads=4':>10} {'4 callers':>10}"
          f"   (wall time per word, {len(os.sched_getaffinity(0))} cores)")
    for name, (language, _) in LISTS.items():
        words = read_words(words_dir, name)
        h = Hyphenator(language)
        one = best(lambda: h.hyphenate_many(words), len(words))
        two = best(lambda: h.hyphenate_many(words, threads=2), len(words))
        four = best(lambda: h.hyphenate_many(words, threads=4), len(words))
        quarters = [words[i::4] for i in range(4)]

        def callers():
            workers = [threading.Thread(target=h.hyphenate_many, args=(q,)) for q in quarters]
            for w in workers:
                w.start()
            for w in workers:
                w.join()

        split = best(callers, len(words))
        print(f"{name:8} {one:9.1f} {two:10.1f} {four:10.1f} {split:10.1f}")


def many_lines(words_dir):
    for name, (language, _) in LISTS.items():
        words = read_words(words_dir, name)
        h = Hyphenator(language)
        runs = []
        for _ in range(3):
            start = time.perf_counter_ns()
            h.hyphenate_many(words)
            runs.append((time.perf_counter_ns() - start) / len(words))
        print(f"many {name} ns/word={min(runs):.1f}")


def main():
    if sys.argv[1] == "--threads":
        threads_table(sys.argv[2])
        return
    if sys.argv[1] == "--many":
        many_lines(sys.argv[2])
        return
    words_dir = sys.argv[1]
    cxx, rounds = {}, {}
    if len(sys.argv) > 2 and os.path.exists(sys.argv[2]):
        for b in json.load(open(sys.argv[2]))["benchmarks"]:
            if b.get("aggregate_name", "median") == "median" and "ns/word" in b:
                cxx[b["run_name"]] = b["ns/word"] * 1e9
                if b.get("many"):
                    rounds[b["run_name"]] = (b["many"], b["many/c++"])
    try:
        import pyphen
    except ImportError:
        pyphen = None
    print(f"{'python':8} {'positions ns':>13} {'many ns':>9} {'c++ pieces':>11} {'many/c++':>9}"
          f" {'pyphen cold':>12} {'pyphen warm':>12} {'vs cold':>8} {'vs warm':>8}")
    for name, (language, dic) in LISTS.items():
        words = read_words(words_dir, name)
        h = Hyphenator(language)
        one = best(lambda: [h.positions(w) for w in words], len(words))
        pieces = cxx.get(f"BM_Hyphenate/{name}")
        if f"BM_Hyphenate/{name}" in rounds:
            many, ratio = rounds[f"BM_Hyphenate/{name}"]
        else:
            many = best(lambda: h.hyphenate_many(words), len(words))
            ratio = pieces and many / pieces
        cold = warm = None
        path = os.path.join("/usr/share/hyphen", dic)
        if pyphen is not None and os.path.exists(path):
            theirs = pyphen.Pyphen(filename=path)
            sample = words[:20000]

            def uncached():
                for w in sample:
                    theirs.hd.cache.clear()
                    theirs.positions(w)

            cold = best(uncached, len(sample))
            for w in words:
                theirs.positions(w)
            warm = best(lambda: [theirs.positions(w) for w in words], len(words))
        fmt = lambda v, d=1: f"{v:.{d}f}" if v else "-"
        print(f"{name:8} {one:13.1f} {many:9.1f} {fmt(pieces):>11} {fmt(ratio, 2):>9}"
              f" {fmt(cold):>12} {fmt(warm):>12} {fmt(cold and cold / one, 1):>8} {fmt(warm and warm / one, 2):>8}")
    if rounds:
        print("(many: hyphenate_many in the rounds above, their median; many/c++: the median of the"
              " same-round ratios)")


if __name__ == "__main__":
    main()
