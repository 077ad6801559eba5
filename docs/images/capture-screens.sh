#!/usr/bin/env bash
# Takes the front-end screenshots of docs/images under a virtual display: chooses
# examples/primates.nex (copied into FOLDER), runs it and captures the tabs.
#
#   docs/images/capture-screens.sh [BUILD_DIR] [FOLDER]
#
# Needs xvfb, xauth, xdotool and imagemagick (apt-get install xvfb xauth xdotool imagemagick).
# The coordinates fit the window at its start size, 900 x 700, on a 900 x 700 screen.
set -euo pipefail

# Inside the virtual display: the clicks and the captures.
if [ "${1:-}" = --drive ]; then
    export HOME=$folder XDG_CONFIG_HOME=$folder/.config
    "$build/loxagui" &
    pid=$!
    sleep 2
    xdotool mousemove 120 124 click 1                      # Choose alignment
    sleep 1.5
    xdotool mousemove 400 300 type --delay 10 "$folder/examples/primates.nex"
    xdotool key Return
    sleep 1
    import -window root "$shots/alignment.png"
    xdotool mousemove 450 642 click 1                      # Run LOXA
    sleep 3
    import -window root "$shots/splits.png"
    xdotool mousemove 151 88 click 1                       # Process output
    sleep 0.5
    import -window root "$shots/output.png"
    xdotool mousemove 314 88 click 1                       # Split spectra
    sleep 0.5
    import -window root "$shots/spectra.png"
    xdotool mousemove 40 373 click 1                       # Show compatibility
    sleep 0.3
    xdotool mousemove 40 425 click 1                       # tree
    sleep 0.5
    import -window root "$shots/spectra-tree.png"
    kill "$pid"
    exit 0
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
folder=${2:-$(mktemp -d)}
mkdir -p "$folder/examples" "$folder/.config"
cp "$root/examples/primates.nex" "$folder/examples/"
rm -f "$folder"/examples/primates_loxa_split_support_analysis*
shots=$(mktemp -d)

export build folder shots
xvfb-run -a -s "-screen 0 900x700x24" "$0" --drive

for shot in alignment splits output spectra spectra-tree; do
    convert "$shots/$shot.png" -strip "PNG8:$root/docs/images/loxagui-$shot.png"
done
"$build/loxagui" --plot "$folder/examples/primates_loxa_split_support_analysis.dat" \
    --output "$root/docs/images/primates-spectrum.png" --splits 30
"$build/loxagui" --plot "$folder/examples/primates_loxa_split_support_analysis.dat" \
    --output "$root/docs/images/primates-spectrum-tree.svg" --splits 30 --compatibility tree
rm -rf "$shots"
echo "Screenshots written to $root/docs/images"
