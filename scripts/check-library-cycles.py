#!/usr/bin/env python3
"""Checks that the libraries under src/ depend on each other one way only.

Two graphs, each must be free of cycles:
- links: the `tamaro_library(<name> DEPS ...)` lines of src/**/CMakeLists.txt
  (and any `target_link_libraries(<tamaro_x> ...)` there) - who links whom;
- includes: which folder's sources include a header of which other folder
  (`#include "<folder>/..."`) - who uses whom, whether it is linked or not.

Prints every cycle it finds and exits 1; prints a one-line summary and exits 0
when there is none. Usage: check-library-cycles.py [SRC_DIR] (default: the
src/ beside this script's folder). Run by CTest as `library_cycles`.
"""
import os
import re
import sys

LIBRARY = re.compile(r"tamaro_library\(\s*(tamaro_\w+)([^)]*)\)", re.S)
LINKS = re.compile(r"target_link_libraries\(\s*(tamaro_\w+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]\w*)/', re.M)


def link_graph(src):
    graph = {}
    for root, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for pattern in (LIBRARY, LINKS):
            for name, rest in pattern.findall(text):
                deps = graph.setdefault(name, set())
                deps.update(d for d in re.findall(r"\btamaro_\w+", rest) if d != name)
    # A loop over a list of names (`foreach(_lib tamaro_a tamaro_b)` feeding
    # target_link_libraries(tamaro_x ... ${_lib})) links them too.
    for root, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for var, names, body in re.findall(r"foreach\(\s*(\w+)([^)]*)\)(.*?)endforeach", text, re.S):
            for target in re.findall(r"target_link_libraries\(\s*(tamaro_\w+)[^)]*\$\{" + var + r"\}", body):
                graph.setdefault(target, set()).update(
                    n for n in re.findall(r"\btamaro_\w+", names) if n != target)
    return graph


def include_graph(src):
    folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    graph = {f: set() for f in folders}
    for folder in folders:
        for root, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                    for used in INCLUDE.findall(f.read()):
                        if used in folders and used != folder:
                            graph[folder].add(used)
    return graph


def cycles(graph):
    """Every elementary cycle's nodes, found by a depth-first walk from each
    node in turn (the graphs are a dozen nodes)."""
    found = set()
    for start in sorted(graph):
        stack = [(start, [start])]
        while stack:
            node, path = stack.pop()
            for nxt in sorted(graph.get(node, ())):
                if nxt == start:
                    i = path.index(min(path))
                    found.add(tuple(path[i:] + path[:i]))
                elif nxt not in path and nxt > start:
                    stack.append((nxt, path + [nxt]))
    return sorted(found)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src")
    failed = False
    for what, graph in (("links", link_graph(src)), ("includes", include_graph(src))):
        for cycle in cycles(graph):
            failed = True
            print(f"cycle in {what}: " + " -> ".join(cycle + (cycle[0],)))
        if not graph:
            failed = True
            print(f"no {what} found under {src}")
    if not failed:
        print("no cycles among the libraries under " + os.path.normpath(src))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
