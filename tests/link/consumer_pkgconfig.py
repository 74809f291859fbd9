#!/usr/bin/env python3
"""The minimal example host compiled and linked through the kit's pkg-config files from the
moved install tree, under --as-needed, with the kit's .pc names in both orders: it must name
exactly the libraries it uses, in the host's loading order, read no header of the kit's build
dependencies, and run.

Usage: consumer_pkgconfig.py <c++ compiler> <install work dir> <libdir> <examples/minimal> <build dir>
"""
import os
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import host_checks  # noqa: E402

MODULES = ["velmorin-skyrest", "velmorin-skypush", "velmorin-devlink", "velmorin-devscout"]


def main():
    compiler, work, libdir, example, build_dir = sys.argv[1:6]
    prefix = Path(work) / "moved"
    example, build_dir = Path(example), Path(build_dir)
    shutil.rmtree(build_dir, ignore_errors=True)
    build_dir.mkdir(parents=True)
    environment = dict(os.environ, PKG_CONFIG_PATH=str(prefix / libdir / "pkgconfig"))
    for order, modules in (("forward", MODULES), ("reversed", MODULES[::-1])):
        flags = host_checks.run(["pkg-config", "--cflags", "--libs", *modules], env=environment).split()
        for flag in flags:
            if flag.startswith("-I") and any(m.strip("/") in flag for m in host_checks.FORBIDDEN_HEADERS):
                raise AssertionError(f"pkg-config gives {flag}")
        host = build_dir / f"host_{order}"
        objects = []
        for source in ("main.cpp", "loopback_server.cpp"):
            obj = build_dir / f"{order}_{source}.o"
            host_checks.run([compiler, "-std=c++20", "-O1", "-c", str(example / source), "-o", str(obj),
                             "-MD", "-MF", f"{obj}.d", *[f for f in flags if f.startswith(("-I", "-D"))]])
            host_checks.check_headers(host_checks.depfile_headers(f"{obj}.d"), prefix / "include" / "velmorin",
                                      [example])
            objects.append(str(obj))
        host_checks.run([compiler, "-Wl,--as-needed", *objects, "-o", str(host), "-pthread", *flags])
        host_checks.check_and_run(host, prefix, libdir, f"{order}: {' '.join(modules)}")
    return 0


if __name__ == "__main__":
    host_checks.exit_with(main)
