#!/usr/bin/env bash
# Builds every target from scratch with the compiler cache off, into a folder
# of its own (build-time/, or $VEXA_BUILD_DIR), and says where the time went:
# wall and CPU time, the split between libraries, program and tests, the 20
# slowest translation units, the links, and the headers that cost the most
# (gcc -H over a sample of the translation units: the lines each header
# brings in, with what it includes, summed over the sample).
#   taskset -c 0,1 bash scripts/buildtime.sh   the two-core figure
#   bash scripts/buildtime.sh --report [DIR]   the summary of a finished build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report_only=0
if [[ ${1:-} == --report ]]; then report_only=1; shift; fi
build=$(realpath -m "${1:-${VEXA_BUILD_DIR:-$root/build-time}}")
sample=${VEXA_HEADER_SAMPLE:-40}

if ((!report_only)); then
  rm -rf "$build"
  export CCACHE_DISABLE=1
  TIMEFORMAT='%R %U %S'
  { time {
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VEXA_BUILD_TYPE:-RelWithDebInfo} >/dev/null
      cmake --build "$build" -j"$(nproc)" >"$build.log"
    }; } 2>"$build.time"
fi

cd "$build"
# The last run of each step in ninja's log: milliseconds and the step's first
# output. A step with several outputs (a test program's link and its test
# list) has a line per output, all with the step's command hash.
log=$(awk 'NR > 1 { if (!($5 in o)) o[$5] = $4; t[$5] = $2 - $1 } END { for (h in t) print t[h], o[h] }' .ninja_log)
group='{ g = "libraries"; if ($2 ~ /^tests\//) g = "tests"; else if ($2 ~ /^app\//) g = "program" }'

echo "Build of $(git -C "$root" describe --always --dirty) in $build, $(nproc) cores"
if [[ -f $build.time ]]; then
  read -r wall user sys <"$build.time"
  awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
    printf "wall %.0f s (%.1f min), CPU %.0f s (%.1f min: user %.0f, sys %.0f)\n", w, w/60, u+s, (u+s)/60, u, s }'
fi
echo
echo "Time by group and kind (summed seconds of ninja's steps):"
awk "$group"' {
    k = "other"; if ($2 ~ /\.o$/) k = "compile"; else if ($2 ~ /\.gch$/) k = "pch"
    else if ($2 ~ /\.a$/ || $2 !~ /[.\/]autogen|\.[a-z]+$|timestamp$/) k = "link"
    s[g " " k] += $1 / 1000; n[g " " k]++; tot += $1 / 1000 }
  END { for (x in s) printf "  %-18s %7.0f s %5.1f%%  %4d steps\n", x, s[x], 100 * s[x] / tot, n[x] }' <<<"$log" | sort
echo
echo "The 20 slowest translation units:"
grep '\.o$' <<<"$log" | sort -rn | head -20 | awk '{ printf "  %6.1f s  %s\n", $1 / 1000, $2 }'
echo
echo "Links (the 10 slowest, and in all):"
links=$(grep -v '\.o$\|\.cpp$\|\.gch$\|autogen\|timestamp\|\.db$\|verify_globs' <<<"$log" | sort -rn)
head -10 <<<"$links" | awk '{ printf "  %6.1f s  %s\n", $1 / 1000, $2 }'
awk '{ s += $1 / 1000; n++ } END { printf "  %6.1f s  in %d links\n", s, n }' <<<"$links"

echo
echo "Headers by inclusion cost over $sample translation units (lines brought in, with their includes):"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
jq -r '.[] | select(.file | test("\\.cpp$")) | select(.file | test("_autogen/") | not) | .file' compile_commands.json |
  awk -v n="$sample" '{ f[NR] = $0 } END { step = NR / n; for (i = 0; i < n && i * step < NR; i++) print f[int(i * step) + 1] }' >"$tmp/files"
while read -r file; do
  entry=$(jq -c --arg f "$file" 'first(.[] | select(.file == $f))' compile_commands.json)
  cmd=$(jq -r .command <<<"$entry")
  # The same compilation for its syntax only, listing each header it opens.
  (cd "$(jq -r .directory <<<"$entry")" && eval "${cmd#*ccache } -fsyntax-only -H" 2>&1 >/dev/null) |
    grep '^\.\+ ' | sed "s|^|$file |" >>"$tmp/tree" || true
done <"$tmp/files"
awk '{ print $3 }' "$tmp/tree" | sort -u | xargs wc -l | grep -v ' total$' >"$tmp/lines"
awk -v src="$root/" '
  # Adds the lines of the innermost open header to its own and to its includer.
  function close_one() { cost[h[n]] += c[n]; if (n > 1) c[n - 1] += c[n]; n-- }
  FILENAME == ARGV[1] { lines[$2] = $1; next }
  $1 != tu { while (n > 0) close_one(); tu = $1 }
  {
    depth = length($2)
    while (n > 0 && d[n] >= depth) close_one()
    n++; d[n] = depth; h[n] = $3; c[n] = lines[$3]
    if (!(($3, tu) in in_tu)) { in_tu[$3, tu] = 1; units[$3]++ }
  }
  END {
    while (n > 0) close_one()
    for (x in cost) {
      name = x; sub(src, "", name); sub(/.*\/qt6\//, "qt6/", name); sub(/.*\/c\+\+\/[0-9]+\//, "std/", name)
      printf "  %9d lines in %3d units  %s\n", cost[x], units[x], name
    }
  }' "$tmp/lines" "$tmp/tree" | sort -rn | head -25
