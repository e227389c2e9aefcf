#!/usr/bin/env bash
# Checks the Windows installer under Wine (WINEPREFIX and the other Wine settings come from the
# caller): the MSI installs into Program Files with a Start-menu entry; the installed program
# answers --version, and without the WebView2 Runtime ends with its fatal message; its harness
# serves the installed OpenTaxSolver folder; uninstalling leaves nothing.
#   windows-install-check.sh MSI
set -uo pipefail
msi="$1"
failures=0

check() { # DESCRIPTION COMMAND...
  local description="$1"
  shift
  if "$@"; then
    printf '  ok: %s\n' "$description"
  else
    printf '  FAILED: %s\n' "$description"
    failures=$((failures + 1))
    return 1
  fi
}

# Runs a program under Wine: its standard output, without the CR that msvcrt puts before LF.
run() { wine "$@" 2>/dev/null | tr -d '\r'; }

installed="$WINEPREFIX/drive_c/Program Files/Quillix"
start_menu_entries() { find "$WINEPREFIX/drive_c" -iname 'Quillix.lnk' 2>/dev/null; }
msi_path="$(winepath -w "$msi" 2>/dev/null)"

check "msiexec /i installs the MSI" wine msiexec /i "$msi_path" /qn
for file in quillix.exe quillix-dispatch.exe WebView2Loader.dll WebView2-LICENSE.txt \
  vendor/opentaxsolver/2025/tax_form_files/US_1040/US_1040_template.txt \
  vendor/opentaxsolver/2025/bin/windows/taxsolve_US_1040_2025.exe; do
  check "installed: $file" test -f "$installed/$file"
done
check "the Start menu has an entry for Quillix" test -n "$(start_menu_entries)"

program='C:\Program Files\Quillix\quillix.exe'
harness='C:\Program Files\Quillix\quillix-dispatch.exe'
# Without a display the missing-runtime dialog returns at once; the message still goes to stderr.
fatal="$(env -u DISPLAY wine "$program" 2>&1 >/dev/null | tr -d '\r')"
fatal_status="$(env -u DISPLAY wine "$program" >/dev/null 2>&1; echo $?)"
check "the installed quillix.exe without the WebView2 Runtime writes its fatal message" \
  test "$fatal" = "error while running Quillix: the Microsoft Edge WebView2 Runtime is not installed"
check "the installed quillix.exe without the WebView2 Runtime ends with status 1 (was $fatal_status)" \
  test "$fatal_status" = 1
check "the installed quillix.exe --version says quillix 0.1.0" \
  test "$(run "$program" --version)" = "quillix 0.1.0"
template="$(printf '%s' '{"command":"read_template","args":{"otsRoot":"__bundled__","templatePath":"tax_form_files/US_1040/US_1040_template.txt"}}' |
  run "$harness")"
check "the installed harness reads the US 1040 template from the installed folder" \
  grep -q '^ok {"content":"Title:  US Federal 1040 Tax Form - 2025' <<<"$template" ||
  printf '    its answer: %.300s\n' "$template"
solver_request='{"command":"run_solver","args":{"otsRoot":"__bundled__","solverName":"taxsolve_US_1040_2025","inputFileName":"US_1040_2025.txt","content":"Title: US 1040\nL1a 100 ;\n"}}'
solver_ran() { grep -q '^ok {"status_code":0,.*Total of numeric values: 100.00' <<<"$1"; }
computed="$(printf '%s' "$solver_request" | run "$harness")"
# Under load Wine now and then fails a process start; one more try, and the first answer is shown.
if ! solver_ran "$computed"; then
  printf '    first try answered: %.300s\n' "$computed"
  computed="$(printf '%s' "$solver_request" | run "$harness")"
fi
check "the installed harness runs the installed stand-in solver" solver_ran "$computed" ||
  printf '    its answer: %.300s\n' "$computed"

check "msiexec /x uninstalls the MSI" wine msiexec /x "$msi_path" /qn
check "uninstalling removes the program folder" test ! -e "$installed"
check "uninstalling removes the Start menu entry" test -z "$(start_menu_entries)"
check "uninstalling removes the program's registry key" \
  bash -c '! wine reg query "HKLM\\Software\\quillix" >/dev/null 2>&1'

[[ $failures -eq 0 ]]
