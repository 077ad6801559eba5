# The bundled example alignment, read by name from the working folder.
cp "$SRC/examples/splits_small.nex" splits_small.nex
