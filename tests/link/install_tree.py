#!/usr/bin/env python3
"""Installs the build the way a packager would, then moves the tree: the other install tests
work on the moved tree only, so anything that still points at the first prefix fails them.

Usage: install_tree.py <cmake> <binary dir> <work dir> <libdir> <test secrets: 0|1>

A build holding test secrets must refuse a plain install, saying what to provision, and leave
nothing behind; KIT_INSTALL_TEST_SECRETS=ON lets this test install it all the same.
"""
import shutil
import subprocess
import sys
from pathlib import Path


def install(cmake, binary_dir, prefix, allow_test_secrets):
    return subprocess.run([cmake, f"-DKIT_INSTALL_TEST_SECRETS={'ON' if allow_test_secrets else 'OFF'}",
                           f"-DCMAKE_INSTALL_PREFIX={prefix}", "-P", str(Path(binary_dir) / "cmake_install.cmake")],
                          capture_output=True, text=True)


def main():
    cmake, binary_dir, work, libdir, test_secrets = sys.argv[1:6]
    work = Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    first, moved = work / "first", work / "moved"

    refused = install(cmake, binary_dir, first, allow_test_secrets=False)
    if test_secrets == "1":
        message = refused.stdout + refused.stderr
        if refused.returncode == 0:
            print("a build with test secrets was installed without KIT_INSTALL_TEST_SECRETS")
            return 1
        for wanted in ("SKYREST_SIGN_A", "SKYREST_SIGN_B", "SKYPUSH_CLIENT_CERT_PEM", "SKYPUSH_CLIENT_KEY_PEM",
                       "SKYPUSH_CA_CERT_PEM", "KIT_INSTALL_TEST_SECRETS"):
            if wanted not in message:
                print(f"the refusal does not name {wanted}:\n{message}")
                return 1
        if first.exists() and any(p.is_file() for p in first.rglob("*")):
            print(f"the refused install left files in {first}")
            return 1
        done = install(cmake, binary_dir, first, allow_test_secrets=True)
    else:
        done = refused  # a provisioned build installs without the option
    if done.returncode != 0:
        print(done.stdout + done.stderr)
        return 1

    first.rename(moved)
    for name in ("libskyrest.so.0", "libtracekit.so.0", "pkgconfig/velmorin-skyrest.pc",
                 "cmake/VelmorinKit/VelmorinKitConfig.cmake"):
        if not (moved / libdir / name).exists():
            print(f"the install tree has no {libdir}/{name}")
            return 1
    print(f"installed into {first}, moved to {moved}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
