#!/usr/bin/env bash
# The plug-ins' messages reach the user through user32's MessageBoxA with no
# owner window and the OK button alone, and the DLL entry point answers
# success for every reason. message_probe makes every DLL show the messages a
# host can cause; Wine's relay trace, limited to that call by a RelayInclude
# registry value, shows the real calls and the entry point's calls and answers.
# Runs headless: without a display the message box returns at once.
#
#   check_message_boxes.sh PROBE_EXE PLUGIN_DIR
set -euo pipefail
probe=$1
dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBoxA /f >/dev/null 2>&1
status=0
env -u DISPLAY -u WAYLAND_DISPLAY WINEDEBUG=+relay OMP_NUM_THREADS=4 wine "$probe" "$dir" >"$work/out" 2>"$work/trace" || status=$?
tr -d '\r' <"$work/out" >"$work/probe"
cat "$work/probe"
[ "$status" -eq 0 ] || { echo "message_probe failed ($status)"; exit 1; }

# Expected calls in order: owner 0, text, caption, type 0 (MB_OK).
sed -n 's/^message [^|]*|\(.*\)|\(.*\)$/00000000|\1|\2|00000000/p' "$work/probe" >"$work/expected"
sed -n 's/^[0-9a-f]*:Call user32\.MessageBoxA(\([0-9a-f]*\),[0-9a-f]* "\(.*\)",[0-9a-f]* "\(.*\)",\([0-9a-f]*\)) ret=.*$/\1|\2|\3|\4/p' \
  "$work/trace" >"$work/actual"
passed=0
failed=0
if [ -s "$work/expected" ] && diff "$work/expected" "$work/actual" >"$work/diff"; then
  passed=$((passed + 1))
  echo "ok: $(wc -l <"$work/actual") MessageBoxA calls with the expected owner, text, caption and buttons"
else
  failed=$((failed + 1))
  echo "FAILED: MessageBoxA calls differ from the expected ones (< expected, > traced)"
  cat "$work/diff"
fi

# The entry point of every plug-in DLL, for every reason it was called with.
grep -E '^[0-9a-f]+:Ret  PE DLL .*L"[^"]*Nym[^"]*\.dll"' "$work/trace" >"$work/entry" || true
reasons=$(sed -n 's/.*reason=\([A-Z_]*\).*/\1/p' "$work/entry" | sort -u | tr '\n' ' ')
if [ -s "$work/entry" ] && ! grep -qv 'retval=1$' "$work/entry" && [[ "$reasons" == *PROCESS_ATTACH* && "$reasons" == *THREAD_ATTACH* ]]; then
  passed=$((passed + 1))
  echo "ok: $(wc -l <"$work/entry") entry point calls ($reasons) answered 1"
else
  failed=$((failed + 1))
  echo "FAILED: entry point calls ($reasons):"
  grep -v 'retval=1$' "$work/entry" | head -5 || true
fi
echo "messages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
