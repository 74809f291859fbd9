#!/usr/bin/env python3
"""Hosts built through the installed CMake package, from the moved install tree, linked under
--as-needed: the minimal example as it stands (component skyrest), and the same code linked
against every component. Both must name exactly the libraries they use, read no header of the
kit's build dependencies, and run.

Usage: consumer_cmake.py <cmake> <install work dir> <libdir> <examples/minimal> <consumer project> <build dir>
"""
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import host_checks  # noqa: E402


def build(cmake, source, build_dir, prefix, extra=()):
    shutil.rmtree(build_dir, ignore_errors=True)
    host_checks.run([cmake, "-S", str(source), "-B", str(build_dir), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                     f"-DCMAKE_PREFIX_PATH={prefix}", "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--as-needed", *extra])
    host_checks.run([cmake, "--build", str(build_dir)])
    deps = host_checks.run(["ninja", "-C", str(build_dir), "-t", "deps"])
    return [line.strip() for line in deps.splitlines() if line.startswith(" ")]


def main():
    cmake, work, libdir, example, consumer, build_root = sys.argv[1:7]
    prefix = Path(work) / "moved"
    include_dir = prefix / "include" / "velmorin"
    example = Path(example)
    hosts = [
        (example, Path(build_root) / "minimal", "kit_minimal_host", []),
        (Path(consumer), Path(build_root) / "all_components", "consumer", [f"-DEXAMPLE_DIR={example}"]),
    ]
    for source, build_dir, name, extra in hosts:
        headers = build(cmake, source, build_dir, prefix, extra)
        host_checks.check_headers(headers, include_dir, [example])
        host_checks.check_and_run(build_dir / name, prefix, libdir, name)
    return 0


if __name__ == "__main__":
    host_checks.exit_with(main)
