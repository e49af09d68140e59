#!/bin/sh
# System calls per scene file of an export into a new output folder (cold) and over its own files
# (warm), counted with strace, in total and by call.
# Usage: bench/export_syscalls.sh PROGRAM [BASE_FOLDER [SCRIPT_BYTES]]
# PROGRAM is tavrin_export_syscalls of a build with benchmarks; BASE_FOLDER defaults to /dev/shm.
set -eu
program=$1
base=${2:-/dev/shm}
bytes=${3:-2097152}
folder=$(mktemp -d "$base/tavrin-syscalls-XXXXXX")
trace="$folder.trace"
trap 'rm -rf "$folder" "$trace"' EXIT
files=$(strace -f -qq -o "$trace" "$program" "$folder" "$bytes")
awk -v files="$files" '
  match($0, /write\(-1, "[a-z]+"/) {
    run = substr($0, RSTART + 11, RLENGTH - 12)
    next
  }
  run == "cold" || run == "warm" {
    if ($0 ~ /resumed>/) next
    call = $0
    sub(/^[0-9]+ +/, "", call)
    sub(/\(.*/, "", call)
    total[run]++
    calls[run, call]++
  }
  END {
    printf "%d files\n", files
    for (r = 1; r <= 2; r++) {
      run = r == 1 ? "cold" : "warm"
      printf "%s: %.2f system calls per file:", run, total[run] / files
      for (key in calls) {
        split(key, part, SUBSEP)
        if (part[1] == run && calls[key] / files >= 0.05) {
          printf " %s %.2f", part[2], calls[key] / files
        }
      }
      printf "\n"
    }
  }' "$trace"
