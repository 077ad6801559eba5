# The bundled example alignments, read by name from the working folder.
cp "$SRC/examples/splits_small.nex" splits_small.nex
cp "$SRC/examples/small_protein.nex" small_protein.nex
