"""What the install tests check of a host built against the installed kit: the libraries it
names, the headers it compiled, and that it runs."""
import os
import subprocess
import sys
from pathlib import Path

# Libraries the bound libraries of libskyrest stand for, in the host's loading order.
BOUND_BY_SKYREST = ["libcurl.so", "libssl.so", "libcrypto.so", "libdevscout.so"]
# The compiler's own runtime, which --as-needed keeps or drops as the code uses it.
TOOLCHAIN = ["libstdc++.so", "libm.so", "libgcc_s.so", "libc.so", "ld-linux"]
FORBIDDEN_HEADERS = ["/boost/", "/fmt/", "/nlohmann/", "/tracekit/"]


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"failed ({result.returncode}): {' '.join(map(str, command))}\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


def needed(binary):
    dynamic = run(["readelf", "-dW", str(binary)])
    return [line.split("[", 1)[1].rstrip("]") for line in dynamic.splitlines() if "(NEEDED)" in line]


def check_needed(binary, uses):
    """The host calls the kit libraries `uses` (libskyrest among them): it must name exactly those,
    the libraries they bind from the process before them, and the toolchain's runtime."""
    names = needed(binary)
    problems = []
    required = [f"lib{lib}.so" for lib in uses]
    if "skyrest" in uses:
        required = BOUND_BY_SKYREST + [r for r in required if r not in BOUND_BY_SKYREST]
    for wanted in required:
        if not any(n.startswith(wanted + ".") for n in names):
            problems.append(f"does not name {wanted}")
    for name in names:
        if not any(name.startswith(r + ".") for r in required) and not any(name.startswith(t) for t in TOOLCHAIN):
            problems.append(f"names {name}, which it does not use")
    if "skyrest" in uses:
        position = {n.split(".so")[0]: i for i, n in enumerate(names)}
        for bound in BOUND_BY_SKYREST:
            if position.get(bound[:-3], -1) > position.get("libskyrest", len(names)):
                problems.append(f"names {bound} after libskyrest, so it would load later")
    if problems:
        raise AssertionError(f"{binary}: " + "; ".join(problems) + f" (needed: {', '.join(names)})")
    return names


def check_headers(dependencies, include_dir, allowed_sources):
    """Every header the host's compile read is the installed kit's or the system's, and none of
    the system's is a header of the kit's build dependencies or its logger."""
    problems = []
    for dependency in dependencies:
        path = os.path.normpath(dependency)
        if any(marker in path for marker in FORBIDDEN_HEADERS):
            problems.append(f"reads {path}")
        elif not (path.startswith(str(include_dir) + os.sep) or path.startswith("/usr/")
                  or any(path.startswith(str(s)) for s in allowed_sources)):
            problems.append(f"reads {path}, from outside the install tree")
    if problems:
        raise AssertionError("; ".join(problems))


def depfile_headers(depfile):
    """The files a make-style dependency file lists after its target."""
    text = Path(depfile).read_text().replace("\\\n", " ")
    return [item for item in text.split(":", 1)[1].split() if item]


def check_and_run(binary, prefix, libdir, label):
    """A host that uses libskyrest alone: checks what it names, runs it and says so."""
    names = check_needed(binary, ["skyrest"])
    run_host(binary, prefix, libdir)
    print(f"{label}: needs {', '.join(names)}; ran")


def exit_with(main):
    """Runs a consumer test's main: a failed check prints what it found and exits with 1."""
    try:
        sys.exit(main())
    except AssertionError as failure:
        print(failure)
        sys.exit(1)


def run_host(binary, prefix, libdir):
    """Runs the host the way one from a prefix outside the system's runs: the loader finds the
    kit's libraries through its path."""
    environment = dict(os.environ, LD_LIBRARY_PATH=str(Path(prefix) / libdir))
    output = run([str(binary)], env=environment, timeout=60)
    if "region: DE Berlin" not in output:
        raise AssertionError(f"{binary} printed {output!r}")
