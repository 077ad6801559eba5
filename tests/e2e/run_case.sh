#!/usr/bin/env bash
# Runs one end-to-end case against the loxa binary and compares what a user would see.
#
#   run_case.sh LOXA_BINARY CASE_DIR SOURCE_DIR
#
# A case folder holds:
#   args             optional; the command-line arguments, one per line ("@SRC@" is the
#                    source tree, so that cases can use the bundled examples)
#   stdin            optional; typed input (without it standard input is empty)
#   files/           optional; copied into the empty working folder before the run
#   setup.sh         optional; run in the working folder before the run
#   prefix           optional; a command that runs the binary, one word per line (such as
#                    prlimit and its options, to run under a resource limit)
#   memory_limit     optional; the address space the run may use, in KB (ulimit -v); a build
#                    that cannot start under it (the sanitizers reserve terabytes) skips the
#                    case (exit status 77)
#   expected.stdout  standard output, time stamps masked
#   expected.stderr  standard error, time stamps and elapsed times masked
#   expected.files/  optional; files the run must leave in the working folder
#   expected.status  optional; the exit status of the run (without it: 0)
#
# With LOXA_UPDATE_EXPECTED=1 the expected files are written from this run instead.
set -u
bin=$1
case_dir=$2
src=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$case_dir/files" ] && cp -R "$case_dir/files/." "$work/"
args=()
if [ -f "$case_dir/args" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
        args+=("${line//@SRC@/$src}")
    done <"$case_dir/args"
fi
prefix=()
if [ -f "$case_dir/prefix" ]; then
    while IFS= read -r line || [ -n "$line" ]; do prefix+=("$line"); done <"$case_dir/prefix"
fi
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"

cd "$work" || exit 1
if [ -f "$case_dir/setup.sh" ]; then
    SRC="$src" bash "$case_dir/setup.sh" || { echo "setup.sh failed"; exit 1; }
fi
limit=unlimited
if [ -f "$case_dir/memory_limit" ]; then
    limit=$(cat "$case_dir/memory_limit")
    # What such a case shows needs the limit: without it (a sanitized build reserves
    # terabytes of address space) the case is skipped.
    # (In a shell of its own, which reports the abort to /dev/null.)
    if ! bash -c 'ulimit -v "$1" && "$2" --version; exit' _ "$limit" "$bin" </dev/null >/dev/null 2>&1; then
        echo "skipped: $bin cannot start within an address space of $limit KB"
        exit 77
    fi
fi
(ulimit -v "$limit" && exec timeout 120 "${prefix[@]}" "$bin" "${args[@]}") <"$input" \
    >"$work/.stdout" 2>"$work/.stderr"
status=$?
expected_status=0
[ -f "$case_dir/expected.status" ] && expected_status=$(cat "$case_dir/expected.status")
if [ "${LOXA_UPDATE_EXPECTED:-0}" = 1 ]; then
    if [ $status -eq 0 ]; then rm -f "$case_dir/expected.status"
    elif [ $status -le 2 ]; then echo $status >"$case_dir/expected.status"; fi
fi
if [ $status -gt 2 ] || { [ "${LOXA_UPDATE_EXPECTED:-0}" != 1 ] && [ $status -ne "$expected_status" ]; }; then
    echo "loxa exited with status $status, expected $expected_status"
    cat "$work/.stderr"
    exit 1
fi

mask() {
    sed -E \
        -e 's/on [A-Z][a-z]{2}, [A-Z][a-z]{2} [0-9]{2} [0-9]{4} at [0-9]{2}:[0-9]{2}:[0-9]{2}/on <TIME>/g' \
        -e 's/Analysis started at [0-9]{2}:[0-9]{2}:[0-9]{2}/Analysis started at <TIME>/g' \
        -e 's/Time used for analysis: [0-9]+:[0-9]{2}:[0-9]{2}/Time used for analysis: <ELAPSED>/g' \
        -e "s#$src#<SRC>#g" "$1"
}

failed=0
compare() { # expected actual
    if [ "${LOXA_UPDATE_EXPECTED:-0}" = 1 ]; then
        mkdir -p "$(dirname "$1")"
        mask "$2" >"$1"
        return
    fi
    if [ ! -f "$1" ]; then
        echo "missing expected file $1"
        failed=1
        return
    fi
    if ! diff -u "$1" <(mask "$2") >"$work/.diff"; then
        echo "output differs from $1:"
        cat "$work/.diff"
        failed=1
    fi
}

compare "$case_dir/expected.stdout" "$work/.stdout"
compare "$case_dir/expected.stderr" "$work/.stderr"
if [ -d "$case_dir/expected.files" ]; then
    while IFS= read -r f; do
        rel=${f#"$case_dir/expected.files/"}
        if [ -f "$work/$rel" ]; then
            compare "$f" "$work/$rel"
        else
            echo "the run did not write $rel"
            failed=1
        fi
    done < <(find "$case_dir/expected.files" -type f | sort)
fi
exit $failed
