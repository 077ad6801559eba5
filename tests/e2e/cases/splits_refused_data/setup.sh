# An alignment of 257 taxa, one more than an analysis can hold: taxon i has A at site 1
# and, for the last taxon only, C at site 2.
{
    echo '#NEXUS'
    echo 'BEGIN DATA;'
    echo '    DIMENSIONS NTAX=257 NCHAR=2;'
    echo '    FORMAT DATATYPE=DNA MISSING=? GAP=-;'
    echo '    MATRIX'
    for i in $(seq 1 256); do echo "    t$i AA"; done
    echo '    t257 AC'
    echo '    ;'
    echo 'END;'
} >many.nex
