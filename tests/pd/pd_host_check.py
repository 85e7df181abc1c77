#!/usr/bin/env python3
"""Runs every built plug-in inside Pure Data with Gem and compares the frames
Gem hands back with what the project's own host (ffhost) produces.

Usage: pd_host_check.py BUILD_DIR   (needs an X display; run_pd_tests.sh
provides one through xvfb-run)

For each plug-in one Pd process renders two frames through [pix_NAME]:
  1. a W1 x H1 frame at the parameter defaults;
  2. after a parameter change, a W2 x H2 frame. The size change makes Gem
     drop its instance and make a new one, to which it re-applies the stored
     parameters before the frame: so each instance sees exactly one
     processFrame call, as in ffhost --frame, which keeps plug-ins with
     state across frames comparable too.

How Gem differs from ffhost, and what is done about it here:
  - Gem's frames are red first (RGBA); the plug-ins read BGRA. The plug-in
    simply gets Gem's bytes, so ffhost is fed the very same bytes.
  - Gem numbers parameters by position in its own list, which starts with a
    dummy entry: sending the name of parameter k-1 sets parameter k, and
    parameter 0 cannot be set. The changed run therefore sets some parameter
    k >= 1 through the name of k-1, and also sends the name of the last
    parameter, which makes Gem set the index one past the end: the plug-in
    must refuse that and carry on.
  - Parameters sent before Gem has an instance are dropped, and a parameter
    change alone does not reprocess the frame; hence the two phases above.
  - Pd exits 0 even when [pix_NAME] fails to create, so a missing printed
    frame is a failure; Pd traps a crash itself ("Pd: signal N", status 1).
"""
import os
import random
import re
import subprocess
import sys
import tempfile

W1, H1 = 40, 30
W2, H2 = 48, 36
PD_TIMEOUT = 60


def frame_bytes(w, h, seed):
    """A frame of RGBA bytes: random values, so every channel, every
    position and alpha all matter, plus a row with the extremes."""
    rng = random.Random(seed)
    data = bytearray(rng.getrandbits(8) for _ in range(w * h * 4))
    for x in range(w):
        v = 255 * (x % 2)
        data[4 * x:4 * x + 4] = bytes((v, 255 - v, v, 255))
    return bytes(data)


def run_ffhost(ffhost, plugin, w, h, frame, settings, tmp):
    src = os.path.join(tmp, "in.raw")
    dst = os.path.join(tmp, "out.raw")
    with open(src, "wb") as f:
        f.write(frame)
    args = [ffhost, "--frame", plugin, str(w), str(h), "2", src, dst]
    args += ["%d=%s" % (k, v) for k, v in settings]
    r = subprocess.run(args, capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        raise RuntimeError("ffhost --frame %s failed: %s" % (" ".join(args[2:]), r.stderr.strip()))
    with open(dst, "rb") as f:
        return f.read()


PARAM_LINE = re.compile(r"^\s+\[\s*(\d+)\] (.*?)\s+default (\S+)\s+display")


def plugin_parameters(ffhost, plugin):
    """(name, default) of each parameter, as ffhost lists them."""
    r = subprocess.run([ffhost, plugin], capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        raise RuntimeError("ffhost %s failed:\n%s" % (plugin, r.stdout + r.stderr))
    params = []
    for line in r.stdout.splitlines():
        m = PARAM_LINE.match(line)
        if m:
            assert int(m.group(1)) == len(params), line
            params.append((m.group(2), float(m.group(3))))
    return params


def pd_symbol(text):
    """A Pd symbol in patch-file syntax: spaces and Pd's separators escaped."""
    return "".join("\\" + c if c in " ,;$\\{}" else c for c in text)


def pd_number(v):
    return ("%.6f" % v).rstrip("0").rstrip(".") or "0"


def addressable(params, i):
    """Whether Gem can be told about parameter i by name: an empty name
    cannot be sent, one that reads as a number becomes a number, and one
    that two parameters share is ambiguous."""
    name = params[i][0]
    if not name.strip() or [p[0] for p in params].count(name) != 1:
        return False
    try:
        float(name)
        return False
    except ValueError:
        return True


def choose_change(ffhost, plugin, params, frame, default_out, tmp):
    """A setting (index, value) with index >= 1 that Gem can make (through
    the name of index-1) and that ffhost says changes the frame; falls back
    to the first settable one when none does. None when Gem can set nothing."""
    settable = []
    for k in range(1, len(params)):
        if not addressable(params, k - 1):
            continue
        d = params[k][1]
        for v in (0.25 if d >= 0.5 else 0.75, 0.0, 1.0):
            if v != d:
                settable.append((k, v))
    for k, v in settable:
        out = run_ffhost(ffhost, plugin, W2, H2, frame, [(k, v)], tmp)
        if out != default_out:
            return (k, v), out, True
    if settable:
        k, v = settable[0]
        return (k, v), run_ffhost(ffhost, plugin, W2, H2, frame, [(k, v)], tmp), False
    return None, default_out, False


def write_patch(path, name, frame1, frame2, messages):
    data1 = " ".join(str(b) for b in frame1)
    data2 = " ".join(str(b) for b in frame2)
    sends = "".join(" \\; pff %s %s" % (pd_symbol(n), pd_number(v)) for n, v in messages)
    objects = [
        "obj 10 10 loadbang",                                                    # 0
        "msg 10 40 \\; win dimen 64 64 \\; win create \\; pset bytemode 1 \\; pset RGBA"
        " \\; pset set %d %d \\; pdata %s \\; pset bang \\; pdump bytemode 1 \\; win 1"
        % (W1, H1, data1),                                                      # 1
        "obj 10 100 r win",                                                      # 2
        "obj 10 130 gemwin",                                                     # 3
        "obj 200 100 gemhead",                                                   # 4
        "obj 200 130 t a a",                                                     # 5
        "obj 300 160 pix_set %d %d" % (W1, H1),                                  # 6
        "obj 400 130 r pset",                                                    # 7
        "obj 500 130 r pdata",                                                   # 8
        "obj 300 190 pix_%s" % pd_symbol(name),                                  # 9
        "obj 400 160 r pff",                                                     # 10
        "obj 300 220 pix_dump",                                                  # 11
        "obj 400 190 r pdump",                                                   # 12
        "obj 350 250 print DUMP",                                                # 13
        "obj 200 160 route gem_state",                                           # 14
        "obj 200 190 route float",                                               # 15
        "obj 200 220 t b",                                                       # 16
        "obj 200 250 f",                                                         # 17
        "obj 240 250 + 1",                                                       # 18
        "obj 200 280 sel 0 1",                                                   # 19
        "msg 200 310 \\; pdump bang%s \\; pset set %d %d \\; pdata %s \\; pset bang"
        % (sends, W2, H2, data2),                                                # 20
        "msg 300 340 \\; pdump bang \\; win 0 \\; pd quit",                      # 21
    ]
    connections = [
        (0, 0, 1, 0), (2, 0, 3, 0), (4, 0, 5, 0), (5, 1, 6, 0), (7, 0, 6, 0), (8, 0, 6, 1),
        (6, 0, 9, 0), (10, 0, 9, 0), (9, 0, 11, 0), (12, 0, 11, 0), (11, 1, 13, 0),
        # After each rendered frame (not Gem's start/stop notices) count it:
        # the first frame's end dumps it and starts the second phase, the
        # second's dumps it and quits.
        (5, 0, 14, 0), (14, 0, 15, 0), (15, 1, 16, 0), (16, 0, 17, 0), (17, 0, 18, 0),
        (18, 0, 17, 1), (17, 0, 19, 0), (19, 0, 20, 0), (19, 1, 21, 0),
    ]
    with open(path, "w") as f:
        f.write("#N canvas 0 0 800 600 12;\n")
        for o in objects:
            f.write("#X %s;\n" % o)
        for c in connections:
            f.write("#X connect %d %d %d %d;\n" % c)


def first_difference(got, want, width):
    for i, (a, b) in enumerate(zip(got, want)):
        if a != b:
            p = i // 4
            return "first at pixel (%d,%d) byte %d: Gem %d, ffhost %d" % (p % width, p // width, i % 4, a, b)
    return "Gem gave %d bytes, ffhost %d" % (len(got), len(want))


def check(ffhost, plugin, tmp):
    """Returns (ok, message)."""
    name = os.path.splitext(os.path.basename(plugin))[0]
    params = plugin_parameters(ffhost, plugin)
    seed = sum(name.encode())
    frame1 = frame_bytes(W1, H1, seed)
    frame2 = frame_bytes(W2, H2, seed + 1)
    expected1 = run_ffhost(ffhost, plugin, W1, H1, frame1, [], tmp)
    default2 = run_ffhost(ffhost, plugin, W2, H2, frame2, [], tmp)
    change, expected2, differs = choose_change(ffhost, plugin, params, frame2, default2, tmp)

    messages = []
    if params and addressable(params, len(params) - 1):
        # Gem turns the last parameter's name into the index one past the end.
        messages.append((params[-1][0], 0.5))
    if change:
        messages.append((params[change[0] - 1][0], change[1]))
    names = [p[0] for p in params]

    patch = os.path.join(tmp, "run.pd")
    write_patch(patch, name, frame1, frame2, messages)
    cmd = ["pd", "-nogui", "-noaudio", "-nomidi", "-stderr", "-path", os.path.dirname(plugin),
           "-lib", "Gem", "-open", patch]
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=PD_TIMEOUT,
                           stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return False, "Pd did not finish within %d s" % PD_TIMEOUT
    log = r.stdout + r.stderr
    with open(os.path.join(tmp, "pd.log"), "w") as f:
        f.write(log)

    problems = []
    # Pd traps fatal signals itself: it prints "Pd: signal N" and exits 1.
    crash = re.search(r"^Pd: signal (\d+)", log, re.M)
    if crash or r.returncode < 0:
        problems.append("Pd crashed (signal %s)" % (crash.group(1) if crash else -r.returncode))
    elif r.returncode != 0:
        problems.append("Pd exited with status %d" % r.returncode)
    if "couldn't create" in log:
        problems.append("[pix_%s] could not be created" % name)

    reported = {}
    for m in re.finditer(r"^param#(\d+): (.*)$", log, re.M):
        reported.setdefault(int(m.group(1)), m.group(2).rstrip())
    if reported != dict(enumerate(n.rstrip() for n in names)):
        problems.append("Gem lists parameters %s, the plug-in has %s" % (
            [reported[i] for i in sorted(reported)], names))

    dumps = [[int(float(t)) for t in m.group(1).split()]
             for m in re.finditer(r"^DUMP: (.*)$", log, re.M)]
    if len(dumps) != 2:
        problems.append("Gem printed %d frames instead of 2" % len(dumps))
    else:
        for label, got, want, w in (("default run", dumps[0], expected1, W1),
                                    ("changed run", dumps[1], expected2, W2)):
            if got != list(want):
                problems.append("%s differs from ffhost: %s" % (label, first_difference(got, want, w)))

    if change:
        note = "parameter %d (%s) = %s set through Gem's name %r" % (
            change[0], names[change[0]], pd_number(change[1]), names[change[0] - 1])
        if not differs:
            note += "; no single settable parameter changes this frame"
    else:
        note = "no parameter Gem can set (it cannot reach parameter 0)"

    if problems:
        tail = "\n".join("      | " + l for l in log.splitlines()
                         if not re.match(r"^(DUMP|verbose|dylib|pattern|load plugins|open:|GEM:)", l))
        return False, "; ".join(problems) + "\n" + tail[-3000:]
    return True, note


def main():
    if len(sys.argv) != 2:
        print("usage: pd_host_check.py BUILD_DIR", file=sys.stderr)
        return 2
    build = sys.argv[1]
    ffhost = os.path.join(build, "tools", "ffhost")
    plugin_dir = os.path.join(build, "plugins")
    plugins = sorted(os.path.join(plugin_dir, f) for f in os.listdir(plugin_dir) if f.endswith(".so"))
    if not plugins:
        print("no plug-ins in %s" % plugin_dir)
        print("0 passed, 1 failed")
        return 1
    passed = failed = 0
    for plugin in plugins:
        name = os.path.basename(plugin)
        with tempfile.TemporaryDirectory(prefix="pdtest-") as tmp:
            try:
                ok, message = check(ffhost, plugin, tmp)
            except Exception as e:  # a broken plug-in must not hide the others
                ok, message = False, "%s: %s" % (type(e).__name__, e)
        print("%s %s: %s" % ("PASS" if ok else "FAIL", name, message), flush=True)
        passed += ok
        failed += not ok
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
