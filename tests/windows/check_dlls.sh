#!/usr/bin/env bash
# Every plug-in DLL exports one function, plugMain, under that plain name, and
# imports from KERNEL32, msvcrt and USER32 alone (the C++ and thread
# runtimes are linked in).
#
#   check_dlls.sh OBJDUMP PLUGIN_DIR
set -euo pipefail
objdump=$1
dir=$2
allowed="KERNEL32.DLL MSVCRT.DLL USER32.DLL"
passed=0
failed=0
shopt -s nullglob
dlls=("$dir"/*.dll)
[ ${#dlls[@]} -gt 0 ] || { echo "no DLLs in $dir"; exit 1; }
for dll in "${dlls[@]}"; do
  dump=$("$objdump" -p "$dll")
  exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /^\t\[/{print $NF; next} on{on=0}' <<<"$dump" | tr '\n' ' ')
  imports=$(awk '/DLL Name:/{print toupper($3)}' <<<"$dump" | sort -u | tr '\n' ' ')
  bad=""
  [ "$exports" = "plugMain " ] || bad+=" exports: ${exports:-none};"
  for imp in $imports; do
    case " $allowed " in *" $imp "*) ;; *) bad+=" imports $imp;" ;; esac
  done
  if [ -n "$bad" ]; then
    echo "FAILED $(basename "$dll"):$bad"
    failed=$((failed + 1))
  else
    echo "ok $(basename "$dll"): exports $exports; imports $imports"
    passed=$((passed + 1))
  fi
done
echo "dlls: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
