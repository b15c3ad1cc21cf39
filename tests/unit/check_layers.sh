#!/usr/bin/env bash
# The views reach the engine only through the form library: no file of app/,
# win32/ or web/ includes a header of compute/.
#   tests/unit/check_layers.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: check_layers.sh SOURCE_DIR}
shopt -s nullglob
engine_headers=("$source_dir"/compute/*.h)
view_files=("$source_dir"/app/* "$source_dir"/win32/* "$source_dir"/web/*)
((${#engine_headers[@]} > 0)) || { echo "check_layers: no header in $source_dir/compute" >&2; exit 1; }
((${#view_files[@]} > 0)) || { echo "check_layers: no file in the views' folders" >&2; exit 1; }
found=0
for header in "${engine_headers[@]}"; do
    name=$(basename "$header")
    if grep -Hn "#include [<\"]${name}[>\"]" "${view_files[@]}"; then
        found=1
    fi
done
((found == 0)) || { echo "check_layers: a view includes the engine's headers above; it should go through form/" >&2; exit 1; }
echo "check_layers: ${#view_files[@]} files of the views, none includes one of ${#engine_headers[@]} engine headers"
