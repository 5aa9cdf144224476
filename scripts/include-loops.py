#!/usr/bin/env python3
"""Prints the include loops of the program's sources.

A unit is a class's header and source together (engine/CDSVersion.h with every
engine/CDSVersion*.cpp); unit A depends on unit B when a file of A includes B's
header. Every strongly connected group of two or more units is a loop: none of
them can be understood, built or tested without all the others.

    scripts/include-loops.py            # loops, largest first
    scripts/include-loops.py --sizes    # also the largest units by lines
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_FOLDERS = ["app", "core", "model", "engine", "net", "selfupdate", "ui", "platform", "cli", "diagnostics"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def source_files():
    for folder in SOURCE_FOLDERS:
        base = os.path.join(ROOT, folder)
        for dirpath, _, names in os.walk(base):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(dirpath, name), ROOT)


def unit_of(path, headers):
    """The unit a file belongs to: its header's path without extension."""
    stem, _ = os.path.splitext(path)
    if stem in headers:
        return stem
    # engine/CDSVersionInstall.cpp belongs to engine/CDSVersion
    folder, name = os.path.split(stem)
    for length in range(len(name), 0, -1):
        candidate = os.path.join(folder, name[:length])
        if candidate in headers:
            return candidate
    return stem


def build_graph():
    files = list(source_files())
    headers = {os.path.splitext(f)[0] for f in files if f.endswith(".h")}
    by_name = defaultdict(list)
    for h in headers:
        by_name[os.path.basename(h) + ".h"].append(h)
        by_name[h + ".h"].append(h)
    graph = defaultdict(set)
    lines = defaultdict(int)
    for f in files:
        unit = unit_of(f, headers)
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        lines[unit] += text.count("\n")
        graph[unit]
        for included in INCLUDE.findall(text):
            for target in by_name.get(included, []) or by_name.get(os.path.basename(included), []):
                if target != unit:
                    graph[unit].add(target)
    return graph, lines


def strongly_connected(graph):
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        work = [(node, iter(sorted(graph[node])))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[current])
            if low[current] == index[current]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == current:
                        break
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return [g for g in groups if len(g) > 1]


def main():
    graph, lines = build_graph()
    loops = sorted(strongly_connected(graph), key=len, reverse=True)
    print(f"{len(graph)} units, {sum(len(v) for v in graph.values())} include edges, {len(loops)} loop(s)")
    for number, group in enumerate(loops, 1):
        print(f"loop {number}: {len(group)} units")
        for unit in group:
            print(f"    {unit}")
    if "--sizes" in sys.argv:
        print("largest units (lines, headers and sources together):")
        for unit, count in sorted(lines.items(), key=lambda item: -item[1])[:10]:
            print(f"    {count:6d}  {unit}")


if __name__ == "__main__":
    main()
