# The bundled examples: one alignment in the three formats that can be imported.
cp "$SRC/examples/primates.aln" "$SRC/examples/primates.fasta" "$SRC/examples/primates.phy" .
