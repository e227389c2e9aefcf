#!/usr/bin/env bash
# Tells whether QUILLIX_OTS_FOLDER names a ready OpenTaxSolver 2025 folder, as a user downloads it:
# bin/ with the solvers and the PDF tool, tax_form_files/ and src/formdata/. With DEST, copies it
# there, so that a run works in a copy and the folder itself stays as it is. Without a ready
# folder it says why the tests that need one are skipped, copies nothing and still succeeds.
#   real-ots-folder.sh [DEST]
set -euo pipefail
folder="${QUILLIX_OTS_FOLDER:-}"
dest="${1:-}"
suffix=""
case "$(uname -s)" in MINGW* | MSYS* | CYGWIN*) suffix=".exe" ;; esac
skip() {
  echo "$1: the tests that run the OpenTaxSolver 2025 solvers and PDF tool are skipped" >&2
  exit 0
}
[ -n "$folder" ] || skip "QUILLIX_OTS_FOLDER is not set"
for needed in "bin/taxsolve_US_1040_2025$suffix" "bin/universal_pdf_file_modifier$suffix" \
  tax_form_files/US_1040/US_1040_example.txt src/formdata/f1040_meta.dat; do
  [ -e "$folder/$needed" ] || skip "QUILLIX_OTS_FOLDER=$folder has no $needed"
done
if [ -n "$dest" ]; then
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  cp -R "$folder" "$dest"
fi
echo "OpenTaxSolver folder: $folder"
