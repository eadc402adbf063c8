#!/usr/bin/env python3
"""Checks the include graph of the source tree.

  python3 scripts/check_includes.py [--src DIR] [--max-reach FRACTION]

1. No folder cycles: no folder of DIR includes, through any chain of other
   folders, a folder that includes it back. A cycle is named with one
   include line per step. A folder is a top-level folder of DIR, except
   under platform/, whose folders are layers of their own (platform/sdl,
   platform/common, ...).
2. A subsystem's state header (DIR/<folder>/state.hpp, or any header
   whose name ends in state.hpp) reaches at most FRACTION (default 0.25) of
   the translation units of DIR, counting every .cpp that includes it
   directly or through other headers. The base's records (engine/, game/:
   what every kind sees, the session's fields among them) are printed but
   not counted. The figures of every state header are printed either way.

Includes are resolved as the build does: from DIR first, then beside the
including file; system and unresolved includes are ignored. Exit status 1
when a check fails.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

# The folders whose records every kind sees by design.
BASE = {"engine", "game"}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)


def read_graph(src):
    files = []
    for root, _, names in os.walk(src):
        for n in names:
            if n.endswith((".cpp", ".hpp", ".h")):
                files.append(os.path.relpath(os.path.join(root, n), src).replace(os.sep, "/"))
    known = set(files)
    graph = {}
    for f in files:
        with open(os.path.join(src, f), encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        deps = []
        for m in INCLUDE.finditer(text):
            name = m.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(f), name)).replace(os.sep, "/")
            if name in known:
                deps.append((name, text.count("\n", 0, m.start()) + 1))
            elif beside in known:
                deps.append((beside, text.count("\n", 0, m.start()) + 1))
        graph[f] = deps
    return graph


def folder_of(path):
    parts = path.split("/")
    if len(parts) > 2 and parts[0] == "platform":
        return parts[0] + "/" + parts[1]
    return parts[0] if len(parts) > 1 else "."


def folder_cycles(graph):
    """Each strongly connected group of folders, with a cycle through it."""
    edges = defaultdict(dict)  # folder -> folder -> (file, line, included)
    for f, deps in sorted(graph.items()):
        for d, line in deps:
            a, b = folder_of(f), folder_of(d)
            if a != b and b not in edges[a]:
                edges[a][b] = (f, line, d)
    # Tarjan's strongly connected components over the folder graph.
    index, low, stack, on, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(set(edges) | {b for a in edges for b in edges[a]}):
        if v not in index:
            visit(v)
    found = []
    for group in groups:
        members = set(group)
        # Every pair that includes each other, then, when there is none, one
        # longer loop found by walking the group from its first folder.
        pairs = [(a, b) for a in group for b in group if a < b and b in edges[a] and a in edges[b]]
        for a, b in pairs:
            found.append([edges[a][b], edges[b][a]])
        if not pairs:
            start, path, seen = group[0], [], set()
            v = start
            while True:
                seen.add(v)
                nxt = next(w for w in sorted(edges[v]) if w in members and (w == start or w not in seen))
                path.append(edges[v][nxt])
                if nxt == start:
                    break
                v = nxt
            found.append(path)
    return found


def reach(graph, header):
    """The .cpp files that include `header`, directly or through headers."""
    users = defaultdict(set)
    for f, deps in graph.items():
        for d, _ in deps:
            users[d].add(f)
    seen, todo = {header}, [header]
    while todo:
        for u in users[todo.pop()]:
            if u not in seen:
                seen.add(u)
                todo.append(u)
    return sorted(f for f in seen if f.endswith(".cpp"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", default=os.path.join(here, "..", "src"))
    ap.add_argument("--max-reach", type=float, default=0.25)
    args = ap.parse_args()
    graph = read_graph(args.src)
    ok = True

    cycles = folder_cycles(graph)
    if not cycles:
        print(f"folders: {len({folder_of(f) for f in graph})}, no cycle")
    for cycle in cycles:
        ok = False
        names = [folder_of(f) for f, _, _ in cycle] + [folder_of(cycle[-1][2])]
        print("folder cycle: " + " -> ".join(names))
        for f, line, d in cycle:
            print(f"  {f}:{line} includes {d}")

    units = sorted(f for f in graph if f.endswith(".cpp"))
    limit = args.max_reach * len(units)
    print(f"state headers: reach in translation units (of {len(units)}; at most {int(limit)})")
    for header in sorted(f for f in graph if f.endswith("state.hpp") and "/" in f):
        r = reach(graph, header)
        counted = folder_of(header) not in BASE
        over = counted and len(r) > limit
        mark = "  TOO FAR" if over else ("" if counted else "  (the base's: every kind sees it; not counted)")
        print(f"  {header}: {len(r)}{mark}")
        if over:
            ok = False
            by_folder = defaultdict(int)
            for u in r:
                by_folder[folder_of(u)] += 1
            print("    through " + ", ".join(f"{n} in {d}/" for d, n in sorted(by_folder.items())))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
