# The example script executes the alignment next to it.
cp "$SRC/examples/example.nex" "$SRC/examples/primates.nex" .
