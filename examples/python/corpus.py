"""Hyphenate a large word list or text corpus on many cores or machines.

    python3 corpus.py words.txt --language de                  # multiprocessing, all cores
    python3 corpus.py words.txt --language de --dask           # a Dask LocalCluster
    python3 corpus.py words.txt --dask --scheduler tcp://host:8786   # a running Dask cluster

Each line of the input is one word (or, with --text, one line of running
text). The output has one line per input line, in order, with "-" (or
--separator) at every break; it is identical to a single process's output.
The Hyphenator is pickled once per worker, by its language name.
"""
from __future__ import annotations

import argparse
import multiprocessing
import sys
from typing import List, Sequence

from texthyphenation import Hyphenator

CHUNK = 20_000  # lines per task


def hyphenate_chunk(hyphenator: Hyphenator, lines: Sequence[str], separator: str, text: bool) -> List[str]:
    """One task: a chunk of lines, hyphenated in order."""
    if text:
        return [hyphenator.hyphenate_text(line, separator) for line in lines]
    return [separator.join(pieces) for pieces in hyphenator.hyphenate_many(lines)]


def chunks(lines: Sequence[str], size: int = CHUNK) -> List[Sequence[str]]:
    return [lines[i:i + size] for i in range(0, len(lines), size)]


def single_process(hyphenator: Hyphenator, lines: Sequence[str], separator: str, text: bool) -> List[str]:
    return hyphenate_chunk(hyphenator, lines, separator, text)


def with_multiprocessing(hyphenator: Hyphenator, lines: Sequence[str], separator: str, text: bool,
                         workers: int | None = None) -> List[str]:
    with multiprocessing.get_context("spawn").Pool(workers) as pool:
        parts = pool.starmap(hyphenate_chunk, [(hyphenator, c, separator, text) for c in chunks(lines)])
    return [line for part in parts for line in part]


def with_dask(hyphenator: Hyphenator, lines: Sequence[str], separator: str, text: bool,
              scheduler: str | None = None, workers: int = 2) -> List[str]:
    from distributed import Client, LocalCluster

    cluster = None
    if scheduler is None:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    else:
        client = Client(scheduler)
    try:
        shared = client.scatter(hyphenator, broadcast=True)
        futures = client.map(hyphenate_chunk, [shared] * len(chunks(lines)), chunks(lines),
                             [separator] * len(chunks(lines)), [text] * len(chunks(lines)), pure=False)
        parts = client.gather(futures)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return [line for part in parts for line in part]


def main(argv: Sequence[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("input", help="a file with one word (or line of text) per line")
    parser.add_argument("--language", "-l", default="en-US")
    parser.add_argument("--separator", "-s", default="-")
    parser.add_argument("--text", action="store_true", help="lines are running text, not single words")
    parser.add_argument("--dask", action="store_true", help="run on Dask instead of multiprocessing")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler (default: a LocalCluster)")
    parser.add_argument("--workers", type=int, default=2)
    args = parser.parse_args(argv)
    with open(args.input, encoding="utf-8", errors="surrogateescape") as f:
        lines = [line.rstrip("\n") for line in f]
    lines = [line.encode("utf-8", "surrogateescape").decode("utf-8", "replace") for line in lines]
    hyphenator = Hyphenator(args.language)
    if args.dask:
        out = with_dask(hyphenator, lines, args.separator, args.text, args.scheduler, args.workers)
    else:
        out = with_multiprocessing(hyphenator, lines, args.separator, args.text, args.workers)
    sys.stdout.write("".join(line + "\n" for line in out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
