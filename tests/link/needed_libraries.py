#!/usr/bin/env python3
"""libskyrest and libskypush bind libcurl, OpenSSL and libdevscout from the process: they must
not name them as needed libraries, and they must name the logging library. Every library stays
loaded once loaded (NODELETE): it keeps threads and state for the life of the process."""
import subprocess
import sys

RULES = {
    "skyrest": {"absent": ["libcurl", "libssl", "libcrypto", "libdevscout"], "present": ["libtracekit"]},
    "skypush": {"absent": ["libcurl", "libssl", "libcrypto", "libdevscout", "libskyrest"], "present": ["libtracekit"]},
    "devlink": {"absent": ["libskyrest", "libskypush", "libdevscout"], "present": []},
    "devscout": {"absent": ["libskyrest", "libskypush", "libdevlink"], "present": []},
    "tracekit": {"absent": ["libskyrest", "libskypush", "libdevlink", "libdevscout"], "present": []},
}

failed = False
for arg in sys.argv[1:]:
    lib, path = arg.split("=", 1)
    dynamic = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    needed = [l.split("[", 1)[1].rstrip("]") for l in dynamic.splitlines() if "(NEEDED)" in l]
    for name in RULES[lib]["absent"]:
        if any(n.startswith(name + ".") for n in needed):
            print(f"{lib} names {name}: {needed}")
            failed = True
    for name in RULES[lib]["present"]:
        if not any(n.startswith(name + ".") for n in needed):
            print(f"{lib} does not name {name}: {needed}")
            failed = True
    if not any("(FLAGS_1)" in l and "NODELETE" in l for l in dynamic.splitlines()):
        print(f"{lib} may be unloaded (no NODELETE)")
        failed = True
    print(f"{lib}: needs {', '.join(needed)}")
sys.exit(1 if failed else 0)
