#!/usr/bin/env python3
"""Runs the same frames with the same parameters through every plug-in DLL
(under Wine) and through the Linux library of the same name, with the host
tool's --frame mode, and expects the same output bytes.

    compare_with_linux.py LINUX_BUILD_DIR WINDOWS_BUILD_DIR

Each plug-in gets both pixel sizes, a small frame at the machine's thread
count and a larger one at one thread and at eight (the DLL's worker pool
takes its thread count from OMP_NUM_THREADS, which only the environment
reaches), and parameter sets that hold the defaults, 0, 1, 0.5, values
outside [0, 1] and random values, plus contrasts whose single-precision
tangent the C libraries of the two platforms round differently (glibc's tanf
is not correctly rounded there), so that a kernel which calls the C library
instead of ff::exactTanf shows up here.
"""
import concurrent.futures
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

SMALL = (67, 37)
LARGE = (320, 200)
MAX_PARAMS = 24  # indices past a plug-in's count are refused and change nothing


def frame_bytes(width, height, bpp, seed):
    rng = random.Random(seed)
    out = bytearray()
    for y in range(height):
        for x in range(width):
            # Gradients so that every byte value shows, noise so that neighbours differ.
            px = [x * 255 // max(width - 1, 1), y * 255 // max(height - 1, 1), rng.randrange(256), rng.randrange(256)]
            if (x + y) % 5 == 0:
                px[0] = rng.randrange(256)
            out += bytes(px[:bpp])
    return bytes(out)


def float_text(value):
    # Nine significant digits name one float exactly, whatever the parser.
    return "%.9g" % struct.unpack("<f", struct.pack("<f", value))[0]


# Settings by parameter name; "*Contrast" stands for every parameter whose
# name ends in "Contrast", and a set runs on the plug-ins that have one. At
# 0.227031499 the brightness-and-contrast curve's entry 26 is 90 with glibc's
# tanf and 91 with the correctly rounded tangent. At 0.0504074991 the
# area-shading curve's entry 31 is 24 and 23; the other settings make every
# pixel an area pixel whose brightness goes through the curve.
TANGENT_SETS = [
    ("contrast-a", {"*Contrast": 0.227031499}),
    ("contrast-b", {"*Contrast": 0.0504074991, "Limit": 0.0, "Feedback": 1.0, "Cut Range": 0.0, "FX Amount": 1.0}),
]


def parameter_names(linux_host, library):
    listing = subprocess.run([linux_host, library], stdout=subprocess.PIPE, text=True).stdout
    return {int(m.group(1)): m.group(2) for m in re.finditer(r"^\s+\[\s*(\d+)\] (.+?)\s+default ", listing, re.M)}


def parameter_sets():
    rng = random.Random(20260101)
    sets = {
        "defaults": [],
        "zeros": [(i, 0.0) for i in range(MAX_PARAMS)],
        "ones": [(i, 1.0) for i in range(MAX_PARAMS)],
        "halves": [(i, 0.5) for i in range(MAX_PARAMS)],
        "outside": [(i, (2.0, -1.0, 1e-6)[i % 3]) for i in range(MAX_PARAMS)],
    }
    for n in range(3):
        sets["random%d" % n] = [(i, rng.random()) for i in range(MAX_PARAMS)]
    return {name: ["%d=%s" % (i, float_text(v)) for i, v in values] for name, values in sets.items()}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    linux, windows = (os.path.abspath(a) for a in sys.argv[1:])
    dlls = sorted(f[:-4] for f in os.listdir(os.path.join(windows, "plugins")) if f.endswith(".dll"))
    if not dlls:
        sys.exit("no plug-in DLLs in %s/plugins" % windows)
    sets = parameter_sets()
    work = tempfile.mkdtemp(prefix="nym-compare-")
    frames = {}
    for label, (w, h) in (("small", SMALL), ("large", LARGE)):
        for depth, bpp in ((1, 3), (2, 4)):
            path = os.path.join(work, "%s-%d.raw" % (label, depth))
            with open(path, "wb") as f:
                f.write(frame_bytes(w, h, bpp, seed=w * 10 + bpp))
            frames[label, depth] = (w, h, path)

    linux_host = [os.path.join(linux, "tools", "ffhost")]
    windows_host = ["wine", os.path.join(windows, "tools", "ffhost.exe")]
    common_sets = list(sets)
    cases = []  # (name, label, depth, set, threads)
    for name in dlls:
        names = parameter_names(linux_host[0], os.path.join(linux, "plugins", name + ".so"))
        own_sets = list(common_sets)
        for set_name, values in TANGENT_SETS:
            if not any(n.endswith("Contrast") for n in names.values()):
                continue
            settings = []
            for i, n in names.items():
                value = values.get("*Contrast") if n.endswith("Contrast") else values.get(n)
                if value is not None:
                    settings.append("%d=%s" % (i, float_text(value)))
            if settings:
                sets[name + "/" + set_name] = settings
                own_sets.append(name + "/" + set_name)
        for depth in (1, 2):
            for set_name in own_sets:
                cases.append((name, "small", depth, set_name, None))
                cases.append((name, "large", depth, set_name, 1))
                cases.append((name, "large", depth, set_name, 8))

    def run(host, library, case, suffix):
        name, label, depth, set_name, threads = case
        w, h, path = frames[label, depth]
        out = os.path.join(work, "%s-%s-%d-%s-%s.%s" % (name, label, depth, set_name.replace("/", "-"), threads, suffix))
        env = dict(os.environ)
        if threads:
            env["OMP_NUM_THREADS"] = str(threads)
        cmd = host + ["--frame", library, str(w), str(h), str(depth), path, out] + sets[set_name]
        r = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return out, r.returncode, r.stdout

    failures = []
    passed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        refs = {}
        for case in {c[:4] for c in cases}:
            lib = os.path.join(linux, "plugins", case[0] + ".so")
            refs[case] = pool.submit(run, linux_host, lib, case + (None,), "so")
        wins = [(c, pool.submit(run, windows_host, os.path.join(windows, "plugins", c[0] + ".dll"), c, "dll"))
                for c in cases]
        for case, fut in wins:
            ref_path, ref_rc, ref_log = refs[case[:4]].result()
            out_path, rc, log = fut.result()
            what = "%s %s frame, bit depth %d, %s, threads %s" % (case[0], case[1], case[2], case[3], case[4] or "default")
            if ref_rc != 0 or rc != 0:
                failures.append("%s: host tool failed (Linux %d, Windows %d)\n%s%s" % (what, ref_rc, rc, ref_log, log))
                continue
            a = open(ref_path, "rb").read()
            b = open(out_path, "rb").read()
            if a == b:
                passed += 1
                continue
            diffs = [i for i in range(min(len(a), len(b))) if a[i] != b[i]]
            first = diffs[0] if diffs else min(len(a), len(b))
            failures.append("%s: %d bytes differ, first at byte %d (Linux %s, Windows %s)"
                            % (what, len(diffs), first, a[first:first + 1].hex(), b[first:first + 1].hex()))
    for f in failures:
        print("DIFFERS " + f)
    print("%d plug-ins, %d frame runs compared" % (len(dlls), len(cases)))
    print("compare: %d passed, %d failed" % (passed, len(failures)))
    subprocess.run(["rm", "-rf", work])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
