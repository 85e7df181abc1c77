#!/usr/bin/env bash
# Loads every built plug-in into Pure Data with Gem, a FreeFrame host we did
# not write, headless under Xvfb, and checks the frames it produces against
# the project's own host (build/tools/ffhost).
#
#   tests/pd/run_pd_tests.sh BUILD_DIR
#
# Needs the Debian packages puredata-core gem xvfb xauth libgl1-mesa-dri, and
# a build with the plug-ins and ffhost (a plain one: sanitizer builds cannot
# be loaded into an uninstrumented Pd). Prints "N passed, M failed" last and
# exits non-zero on any mismatch, missing frame or crash.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

for tool in pd xvfb-run xauth python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found: apt-get install puredata-core gem xvfb xauth libgl1-mesa-dri" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
done
if [ ! -x "$build/tools/ffhost" ] || [ ! -d "$build/plugins" ]; then
  echo "$build has no tools/ffhost or plugins/: build it first" >&2
  echo "0 passed, 1 failed"
  exit 1
fi

# One X server for all the Pd runs; never the caller's own display.
exec xvfb-run -a -s "-screen 0 320x240x24" python3 "$here/pd_host_check.py" "$build"
