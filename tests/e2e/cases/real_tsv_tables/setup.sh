cp "$SRC/examples/primates.nex" .
