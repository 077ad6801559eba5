#!/usr/bin/env bash
# Runs the split support workflow of examples/workflow on two bundled alignments, and on a
# folder with a broken one, whose failure Snakemake must see through the engine's exit status.
#
#   snakemake_workflow_test.sh LOXA_BINARY SOURCE_DIR
#
# Exits 77 (skipped) when Snakemake is not installed.
set -u
loxa=$1
src=$2
command -v snakemake >/dev/null || { echo "snakemake is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir alignments
# One alignment in two formats: both runs must give the same table.
cp "$src/examples/primates.nex" alignments/gene1.nex
cp "$src/examples/primates.phy" alignments/gene2.phy

run() {
    snakemake --cores 2 --keep-going --snakefile "$src/examples/workflow/Snakefile" \
        --config loxa="$loxa" nbest=20 >snakemake.out 2>&1
}

fail() {
    echo "$1"
    cat snakemake.out
    exit 1
}

run || fail "the workflow failed on good alignments"
for name in gene1 gene2; do
    grep -q '^Table of split support values:$' "results/$name.split_support.txt" ||
        fail "no table for $name"
done
cmp -s results/gene1.split_support.txt results/gene2.split_support.txt ||
    fail "the NEXUS and PHYLIP forms of one alignment gave different tables"
[ "$(grep -Ec '^ *[0-9]+ [01]+ +[oas] ' results/gene1.split_support.txt)" -eq 20 ] ||
    fail "the table does not hold the 20 best splits asked for"

# A row of the wrong length: the engine's run fails, and so does the workflow, but only for it.
printf '#NEXUS\nbegin data; dimensions ntax=2 nchar=3; format datatype=dna;\nmatrix a ACG b AC;\nend;\n' \
    >alignments/broken.nex
run && fail "the workflow succeeded although an alignment is broken"
[ -e results/broken.split_support.txt ] && fail "a table was kept for the broken alignment"
grep -q 'Error in rule split_support' snakemake.out || fail "Snakemake did not report the failed run"
[ -s results/gene1.split_support.txt ] || fail "the good tables were lost"
echo "ok"
