#!/usr/bin/env bash
# The fuzz targets' confinement: a fuzzed LOXA block that logs and writes to files outside
# the scratch folder writes nothing there, and the scratch folder is gone afterwards.
#
#   confinement_test.sh FUZZ_EXE_BINARY
set -u
bin=$1
outside=$(mkdir -p "${TMPDIR:-/tmp}" && mktemp -d)
trap 'rm -rf "$outside"' EXIT
cd "$outside" || exit 1
mkdir run tmp
cat >input.nex <<END
#NEXUS
begin data; dimensions ntax=2 nchar=2; format datatype=dna; matrix a AC b AG; end;
begin loxa;
log file='$outside/escaped.log';
prsequence fi='$outside/escaped.fas' format=fasta;
prsequence fi='$outside/input.nex' format=fasta replace;
end;
END
cp input.nex original.nex
(cd run && TMPDIR=$outside/tmp "$bin" "$outside/input.nex" >"$outside/run.log" 2>&1)
status=$?
if [ $status -eq 3 ]; then
    echo "the kernel cannot confine the process; nothing to test"
    exit 77
fi
failed=0
[ $status -eq 0 ] || { echo "the target ended with status $status"; cat run.log; failed=1; }
for f in escaped.log escaped.fas; do
    [ ! -e "$f" ] || { echo "a fuzzed command wrote $f outside its scratch folder"; failed=1; }
done
cmp -s input.nex original.nex || { echo "a fuzzed command replaced input.nex"; failed=1; }
[ -z "$(ls -A tmp)" ] || { echo "the scratch folder was left behind:"; ls -A tmp; failed=1; }
[ -z "$(ls -A run)" ] || { echo "the target wrote into the folder it started in:"; ls -A run; failed=1; }
exit $failed
