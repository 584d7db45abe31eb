#!/usr/bin/env bash
# Refreshes the real-sized fuzz seeds from the files our tools generate (BUILD/data): a picture library
# part and the start of the next (so the reader crosses a part boundary), the model file, the start of the
# map (the shape reader takes a cut file up to the cut), a font, the help text and a short sound. Commit what changed.
set -euo pipefail
data=${1:-build}/data
root=$(cd "$(dirname "$0")/.." && pwd)
corpus="$root/fuzz/corpus"
for file in app0.bin app1.bin p3d.bin layout f16.bin help.txt stinger5.wav; do
  [ -f "$data/$file" ] || { echo "no $data/$file: run make build first"; exit 1; }
done
mkdir -p "$corpus"/{picturelib_fuzz,model_fuzz,shape_fuzz,font_fuzz,reader_fuzz,script_fuzz,wave_fuzz}
cat "$data/app0.bin" <(head -c 8192 "$data/app1.bin") > "$corpus/picturelib_fuzz/real-part-and-a-quarter"
cp "$data/p3d.bin" "$corpus/model_fuzz/real-p3d.bin"
head -c 16384 "$data/layout" > "$corpus/shape_fuzz/real-layout-cut"
cp "$data/f16.bin" "$corpus/font_fuzz/real-f16.bin"
cp "$data/help.txt" "$corpus/font_fuzz/real-help.txt"
head -c 4096 "$data/p3d.bin" > "$corpus/reader_fuzz/real-p3d-start"
cp "$data/stinger5.wav" "$corpus/wave_fuzz/real-stinger5.wav"
cp "$root/tests/replays/demo.script" "$corpus/script_fuzz/demo.script"
du -ch "$corpus"/*/real-* | tail -n 1
