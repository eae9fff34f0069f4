#!/usr/bin/env bash
# Makes content/fonts/ again from its sources, byte for byte:
#   LilitaOne-Regular.ttf  the display face (titles, buttons, numbers), from the npm
#                          package @fontsource/lilita-one (its Latin subset, unpacked
#                          from WOFF2 to a plain TrueType file);
#   Lato-Regular.ttf,      the text face, from the Debian package fonts-lato.
#   Lato-Bold.ttf
# Each face's licence (SIL Open Font License 1.1) is copied beside it.
# Needs what `bash scripts/setup --tools` installs.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=content/fonts
mkdir -p "$out"

display_pkg=tools/node_modules/@fontsource/lilita-one
lato=/usr/share/fonts/truetype/lato
for need in "$display_pkg/files/lilita-one-latin-400-normal.woff2" "$lato/Lato-Regular.ttf" "$lato/Lato-Bold.ttf"; do
  if [ ! -f "$need" ]; then
    echo "build_fonts: $need is missing; run: bash scripts/setup --tools" >&2
    exit 1
  fi
done

# Debian's python3 (python3-fonttools). The timestamps inside the font stay as they were, so the output is the same every run.
/usr/bin/python3 - "$display_pkg/files/lilita-one-latin-400-normal.woff2" "$out/LilitaOne-Regular.ttf" <<'PY'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1], recalcTimestamp=False)
font.flavor = None
font.save(sys.argv[2], reorderTables=True)
PY
cp "$display_pkg/LICENSE" "$out/LilitaOne-OFL.txt"
cp "$lato/Lato-Regular.ttf" "$lato/Lato-Bold.ttf" "$out/"
cp /usr/share/doc/fonts-lato/copyright "$out/Lato-OFL.txt"
echo "build_fonts: wrote $(ls "$out" | tr '\n' ' ')"
