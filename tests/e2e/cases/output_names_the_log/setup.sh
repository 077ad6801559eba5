# The bundled example alignment, and a second name (a hard link) for the log.
cp "$SRC/examples/splits_small.nex" splits_small.nex
ln run.log alias.log
