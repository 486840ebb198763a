#!/usr/bin/env python3
"""Writes random paragraphs in the case format of linebreak.lua: words of
boxes with hyphenation points, explicit hyphens, penalties of every kind,
glue of every order, and random parameters of the line breaker.

    random-cases.py COUNT SEED > cases.txt
"""
import random
import sys

SP = 65536


def case(r):
    params = {}
    hyphen, exhyphen = r.choice([50, 50, 0, 200, 10000, 1000]), r.choice([50, 50, 0, 300])
    params["hyphenpenalty"] = hyphen
    params["exhyphenpenalty"] = exhyphen
    params["hsize"] = r.randint(8, 60) * SP + r.choice([0, 0, r.randint(0, SP - 1)])
    params["tolerance"] = r.choice([200, 200, 100, 500, 1000, 10000, 50, 0])
    params["pretolerance"] = r.choice([100, 100, -1, 0, 200, 10000])
    params["linepenalty"] = r.choice([10, 10, 0, 100, -5, 10000])
    params["adjdemerits"] = r.choice([10000, 10000, 0, 500, 100000])
    params["doublehyphendemerits"] = r.choice([10000, 10000, 0, 1000000])
    params["finalhyphendemerits"] = r.choice([5000, 5000, 0, 1000000])
    if r.random() < 0.2:
        params["emergencystretch"] = r.randint(1, 5) * SP
    if r.random() < 0.2:
        params["looseness"] = r.choice([-2, -1, 1, 2])
    if r.random() < 0.15:
        params["hangindent"] = r.choice([-1, 1]) * r.randint(1, 6) * SP
        params["hangafter"] = r.choice([-3, -1, 0, 1, 2])
    elif r.random() < 0.15:
        shape = []
        for _ in range(r.randint(1, 4)):
            indent = r.randint(0, 5) * SP
            shape += [indent, params["hsize"] - indent - r.randint(0, 4) * SP]
        params["parshape"] = ",".join(map(str, shape))
    if r.random() < 0.2:
        params["rightskip"] = r.choice(["0,262144,0,0,0", "0,65536,1,0,0", "0,32768,0,16384,0"])
    if r.random() < 0.1:
        params["leftskip"] = r.choice(["0,65536,1,0,0", "65536,0,0,0,0", "0,131072,0,0,0"])
    if r.random() < 0.15:
        params["parfillskip"] = r.choice(["0,0,0", "0,1310720,0", "0,65536,2", "131072,65536,1"])
    items = []
    if r.random() < 0.1:
        items.append("g:%d:0:0:0:0" % SP)
    space = r.choice([(SP, SP // 2, SP // 3), (SP, 0, 0), (SP, SP, 0), (SP * 3 // 4, SP // 3, SP // 4)])
    for w in range(r.randint(1, 60)):
        if w:
            kind = r.random()
            if kind < 0.04:
                items.append("p:%d:0:0:0" % r.choice([-10000, 10000, -500, 500, 0, 9999]))
            if kind > 0.98:
                items.append("g:0:%d:0:1:0" % SP)
            items.append("g:%d:%d:%d:0:0" % space)
            if kind > 0.96:
                items.append("g:%d:%d:%d:0:0" % space)
        letters = r.randint(1, 14)
        cut = sorted(r.sample(range(1, letters), min(letters - 1, r.randint(0, 3)))) if letters > 1 else []
        last = 0
        for c in cut + [letters]:
            items.append("b:%d" % ((c - last) * SP + r.choice([0, 0, r.randint(0, 9999)])))
            if c != letters:
                if r.random() < 0.15:
                    items.append("p:%d:0:1:0" % exhyphen)
                else:
                    items.append("p:%d:%d:1:1" % (hyphen, SP))
            last = c
    if r.random() < 0.1:
        items.append("g:%d:%d:%d:0:0" % space)
    if r.random() < 0.05:
        items.append("p:-10000:0:0:0")
    return " ".join("%s=%s" % kv for kv in params.items()) + " " + " ".join(items)


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    r = random.Random(seed)
    for _ in range(count):
        print(case(r))


if __name__ == "__main__":
    main()
