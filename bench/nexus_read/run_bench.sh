#!/usr/bin/env bash
# Measures the reading of large NEXUS DNA alignments.
#
#   bench/nexus_read/run_bench.sh [BUILD_DIR] [NTAX] [NCHAR] [RUNS]
#
# Generates a plain and an interleaved alignment (default 256 taxa x 1,000,000 sites) in a
# temporary folder, times reading them with time_nexus_read, and measures the peak memory of
# loxa running "exe FILE; quit" against loxa running "quit" alone (/usr/bin/time -v). Prints
# medians over RUNS runs (default 5). The generated files are removed at the end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
ntax=${2:-256}
nchar=${3:-1000000}
runs=${4:-5}
gen=$build/bench/nexus_read/gen_nexus_dna
timer=$build/bench/nexus_read/time_nexus_read
loxa=$build/loxa
for f in "$gen" "$timer" "$loxa" /usr/bin/time; do
    [ -x "$f" ] || { echo "missing $f (build first; /usr/bin/time is Debian's 'time')" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

peak_kb() { # script...
    for _ in $(seq "$runs"); do
        printf '%s\n' "$@" | /usr/bin/time -v "$loxa" 2>&1 >/dev/null |
            awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
    done | median
}

rest=$(peak_kb "quit")
cells=$((ntax * nchar))
echo "loxa at rest: $rest KB peak"
for kind in plain interleaved; do
    file=$work/$kind.nex
    if [ "$kind" = interleaved ]; then
        "$gen" --ntax "$ntax" --nchar "$nchar" --seed 2 --interleave 60 --out "$file"
    else
        "$gen" --ntax "$ntax" --nchar "$nchar" --seed 1 --out "$file"
    fi
    bytes=$(stat -c %s "$file")
    echo
    echo "$kind: $ntax taxa x $nchar sites, $((bytes / 1000000)) MB"
    "$timer" "$file" "$runs" | tail -1
    peak=$(peak_kb "exe $file" "quit")
    awk -v p="$peak" -v r="$rest" -v c="$cells" \
        'BEGIN { printf "loxa exe: %d KB peak, %.3f bytes per cell over rest\n", p, (p - r) * 1024 / c }'
done
