# A folder where a file is expected.
mkdir folder.aln
