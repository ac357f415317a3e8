#!/usr/bin/env python3
"""Checks the folder include graph of src/ against the layers.

usage: check_layers.py [ROOT] [--graph]
  ROOT      the repo folder (default: the one this script sits in)
  --graph   print the folder graph (edges with their include counts) before checking

A node is the folder a file sits in under src/: each engine folder on its own (engine/core,
engine/audio/mixer, ...), each game folder, the harness. Every #include "..." is resolved as the
compiler resolves a quoted include: beside the including file, then under src/; an include of a
generated header counts at its template's folder (engine/assets/AssetPaths.h from AssetPaths.h.in).
Includes that resolve nowhere (system headers in quotes) are not edges.

It fails, naming the files and lines, on:
  - an include from an engine folder into a game folder (the engine never includes game code);
  - a game include against LAYERS (a folder may include only folders of lower layers);
  - a cycle among game folders;
  - a cycle among engine folders;
  - a folder of src/ that is neither an engine folder nor in LAYERS.
Exit 0 when the graph keeps every rule, 1 when it breaks one, 2 on bad usage.
"""
import os
import re
import sys
from collections import defaultdict

# Lowest first; folders of one layer may not include each other. Mirrors the libraries of
# src/CMakeLists.txt (checked below), which make a back edge a compile error as well.
LAYERS = [
    ["progress"],
    ["weapons"],
    ["flight"],
    ["ai", "hud"],
    ["game"],
    ["ads"],
    ["extras"],
    ["harness"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CODE_EXT = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl", ".in"}


def is_engine(node):
    return node == "engine" or node.startswith("engine/")


def scan(src):
    """Returns {(from, to): [(file, line, included), ...]} over every folder of src/."""
    edges = defaultdict(list)
    nodes = set()
    for d, subdirs, files in os.walk(src):
        subdirs[:] = sorted(s for s in subdirs if not s.startswith("."))
        for f in sorted(files):
            if os.path.splitext(f)[1] not in CODE_EXT:
                continue
            path = os.path.join(d, f)
            here = os.path.relpath(d, src).replace(os.sep, "/")
            if here == ".":
                continue
            nodes.add(here)
            with open(path, encoding="utf-8", errors="replace") as fh:
                for n, text in enumerate(fh, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    target = resolve(src, d, m.group(1))
                    if target is None:
                        continue
                    there = os.path.relpath(os.path.dirname(target), src).replace(os.sep, "/")
                    if there != here:
                        edges[(here, there)].append((os.path.relpath(path, os.path.dirname(src)), n, m.group(1)))
    return nodes, edges


def resolve(src, beside, name):
    for base in (beside, src):
        for candidate in (name, name + ".in"):
            p = os.path.normpath(os.path.join(base, candidate))
            if os.path.isfile(p) and os.path.commonpath([p, src]) == src:
                return p
    return None


def components(graph):
    """Strongly connected components with more than one folder, as sets."""
    index, low, on, stack, out = {}, {}, set(), [], []

    def strong(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = set()
            while True:
                w = stack.pop()
                on.discard(w)
                comp.add(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(comp)

    for v in sorted(graph):
        if v not in index:
            strong(v)
    return out


def cmake_layers(path):
    """{folder: set of folders it sees} from the corvane_layer() calls of src/CMakeLists.txt."""
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as fh:
        text = re.sub(r"#[^\n]*", "", fh.read())
    deps = {}
    for m in re.finditer(r"corvane_layer\(\s*(\w+)([^)]*)\)", text):
        deps[m.group(1)] = [d[len("layer_"):] for d in m.group(2).split() if d.startswith("layer_")]
    sees = {}

    def below(f):
        if f not in sees:
            sees[f] = set()
            for d in deps.get(f, ()):
                sees[f] |= {d} | below(d)
        return sees[f]

    for f in deps:
        below(f)
    return sees


def check(root, show=False, out=sys.stdout):
    src = os.path.join(root, "src")
    nodes, edges = scan(src)
    rank = {f: i for i, layer in enumerate(LAYERS) for f in layer}
    problems = []

    def where(key):
        return "".join(f"\n      {f}:{n}: #include \"{inc}\"" for f, n, inc in edges[key])

    if show:
        for (a, b) in sorted(edges):
            print(f"  {a} -> {b}: {len(edges[(a, b)])}", file=out)

    for node in sorted(nodes):
        if not is_engine(node) and node.split("/")[0] not in rank:
            problems.append(f"src/{node} is neither an engine folder nor in the layers of tools/check_layers.py")

    graph = defaultdict(set)
    for (a, b) in edges:
        graph[a].add(b)

    for (a, b) in sorted(edges):
        if is_engine(a) and not is_engine(b):
            problems.append(f"the engine includes game code: {a} -> {b}{where((a, b))}")
        elif not is_engine(a) and not is_engine(b):
            ra, rb = rank.get(a.split("/")[0]), rank.get(b.split("/")[0])
            if ra is not None and rb is not None and rb >= ra:
                problems.append(f"{a} -> {b} is against the layer order ({b} is not below {a}){where((a, b))}")

    def cycles(side):
        sub = {a: {b for b in bs if side(b)} for a, bs in graph.items() if side(a)}
        for comp in components(sub):
            inside = "".join(f"\n    {a} -> {b}{where((a, b))}" for a in sorted(comp) for b in sorted(sub[a] & comp))
            yield comp, inside

    for comp, inside in cycles(lambda n: not is_engine(n)):
        problems.append(f"a cycle among game folders: {', '.join(sorted(comp))}{inside}")
    for comp, inside in cycles(is_engine):
        problems.append(f"a cycle among engine folders: {', '.join(sorted(comp))}{inside}")

    sees = cmake_layers(os.path.join(src, "CMakeLists.txt"))
    if sees is not None:
        for f, r in rank.items():
            want = {g for g, s in rank.items() if s < r}
            if f in sees and sees[f] != want:
                problems.append(f"src/CMakeLists.txt lets {f} see {sorted(sees[f])}, the layers say {sorted(want)}")
            elif f not in sees and os.path.isdir(os.path.join(src, f)):
                problems.append(f"src/CMakeLists.txt has no corvane_layer({f} ...)")

    for p in problems:
        print("layers: " + p, file=out)
    if not problems:
        order = " < ".join("{" + ", ".join(layer) + "}" if len(layer) > 1 else layer[0] for layer in LAYERS)
        print(f"layers: {len(nodes)} folders, {len(edges)} folder edges, no cycle; engine < {order}", file=out)
    return not problems


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    flags = {a for a in argv if a.startswith("--")}
    if len(args) > 1 or flags - {"--graph"}:
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"layers: {root} has no src/", file=sys.stderr)
        return 2
    return 0 if check(root, show="--graph" in flags) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
