#!/usr/bin/env python3
"""Compiles every installed header on its own, as a host includes it, and lists what each one
includes: a header that needs anything outside the install tree and the system's standard
headers, or that pulls in Boost, fmt, nlohmann json or the logger, fails the test. The logger's
own headers must not be installed either.

Usage: installed_headers.py <c++ compiler> <install work dir>
"""
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import host_checks  # noqa: E402


def check(compiler, include_dir, header, scratch):
    name = header.relative_to(include_dir).as_posix()
    depfile = Path(scratch) / (name.replace("/", "_") + ".d")
    result = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-x", "c++", "-",
                             f"-I{include_dir}", "-MD", "-MF", str(depfile)],
                            input=f"#include <{name}>\n", capture_output=True, text=True)
    if result.returncode != 0:
        return f"{name} does not compile on its own:\n{result.stderr}"
    try:
        host_checks.check_headers(host_checks.depfile_headers(depfile)[1:], include_dir, [])
    except AssertionError as failure:
        return f"{name}: {failure}"
    return None


def main():
    compiler, work = sys.argv[1], Path(sys.argv[2])
    include_dir = work / "moved" / "include" / "velmorin"
    headers = sorted(p for p in include_dir.rglob("*") if p.is_file())
    problems = [f"{p.relative_to(include_dir)} is the logger's" for p in headers
                if p.relative_to(include_dir).parts[0] == "tracekit"]
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(max_workers=4) as pool:
        problems += [p for p in pool.map(lambda h: check(compiler, include_dir, h, scratch), headers) if p]
    for problem in problems:
        print(problem)
    print(f"{len(headers)} installed headers checked")
    return 1 if problems or not headers else 0


if __name__ == "__main__":
    sys.exit(main())
