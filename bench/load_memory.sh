#!/usr/bin/env bash
# Peak memory and time of `nmv info` on generated inputs.
# - the 500-atom, 1500-mode S-matrix file, against the model's size;
# - files of many atoms that hold a few modes (Molden, CP2K), or that are cut or inflated
#   (MOPAC 2016, ORCA): none may take more than 20 times its own size plus 50 MB, nor more
#   than 2 s per 10 MB.
# Usage: bench/load_memory.sh BUILD_DIR
set -euo pipefail
build="${1:-build}"
nmv="$(cd "$build" && pwd)/app/nmv"
file="${TMPDIR:-/tmp}/nmv_bench_500x1500f.inp"
[ -f "$file" ] || "$build/tools/nmv_make_example" synthetic 500 1500 "$file"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
peak_kb=$(/usr/bin/time -f '%M' "$nmv" info "$file" 2>&1 >/dev/null | tail -n 1)
# CartDisp and ForceConst (3N+1) x (M+1) float32 dominate the model.
model_kb=$(( (2 * 1501 * 1501 * 4 + 1501 * 3 * 4) / 1024 ))
echo "file: $(stat -c %s "$file") bytes"
echo "peak RSS: ${peak_kb} kB; model: ${model_kb} kB; ratio: $(awk "BEGIN{printf \"%.2f\", $peak_kb/$model_kb}")"

atoms=12000
mkdir -p in run

# Molden: 12,000 atoms and one mode.
awk -v n=$atoms 'BEGIN {
  print "[Molden Format]"; print "[FREQ]"; print "1500.0"; print "[FR-COORD]";
  for (i = 0; i < n; i++) printf "C %.3f %.3f %.3f\n", i % 50 * 2.6, int(i / 50) % 50 * 2.6, int(i / 2500) * 2.6;
  print "[FR-NORM-COORD]"; print "vibration 1";
  for (i = 0; i < n; i++) print "0.01 0.02 0.03";
}' > in/many_atoms_one_mode.molden

# CP2K: 12,000 atoms and one block of three modes.
awk -v n=$atoms 'BEGIN {
  printf "%28s - Atoms: %41d\n\n", "", n;
  print "  Atom  Kind  Element       X           Y           Z          Z(eff)       Mass"; print "";
  for (i = 1; i <= n; i++)
    printf "%8d %5d C %3d %11.6f %11.6f %11.6f %10.2f %12.4f\n", i, 1, 6, i % 50 * 1.5, int(i / 50) % 50 * 1.5, int(i / 2500) * 1.5, 4.0, 12.0;
  print ""; print " VIB|                        NORMAL MODES - CARTESIAN DISPLACEMENTS"; print " VIB|";
  print " VIB|                        1                    2                    3";
  print " VIB|Frequency (cm^-1)   100.000000           200.000000           300.000000";
  print " VIB|Intensities           0.000000             0.000000             0.000000";
  print " VIB|Red.Masses (a.u.)     1.000000             1.000000             1.000000";
  print " VIB|Frc consts (a.u.)     0.010000             0.010000             0.010000";
  print "  ATOM  EL             X     Y     Z      X     Y     Z      X     Y     Z";
  for (i = 1; i <= n; i++) printf "%6d  C     0.01  0.02  0.03     0.04  0.05  0.06     0.07  0.08  0.09\n", i;
  print ""; print ""; print " -------------------------------------------------------------------------------";
  print " ----                             MULTIGRID INFO                            ----";
  print " -------------------------------------------------------------------------------";
}' > in/many_atoms_three_modes_cp2k.out

# MOPAC 2016: 12,000 atoms and one root (refused: the analysis is cut short).
awk -v n=$atoms 'BEGIN {
  print "          ORIENTATION OF MOLECULE IN FORCE CALCULATION"; print "";
  print "    NO.       ATOM         X         Y         Z"; print "";
  for (i = 1; i <= n; i++) printf "%6d          C %9.4f %9.4f %9.4f\n", i, i % 50 * 1.5, int(i / 50) % 50 * 1.5, int(i / 2500) * 1.5;
  print ""; print "           NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)"; print "";
  print "   Root No.       1"; print ""; print "                 1 A"; print ""; print "              1397.9"; print "";
  for (r = 1; r <= 3 * n; r++) printf "%12d %9.4f\n", r, 0.01;
}' > in/many_atoms_one_root_mopac2016.out

# MOPAC 2016: a "Root No." line of 20,000 columns over 3,000 atoms, then nothing.
awk -v n=3000 -v cols=20000 'BEGIN {
  print "          ORIENTATION OF MOLECULE IN FORCE CALCULATION"; print "";
  print "    NO.       ATOM         X         Y         Z"; print "";
  for (i = 1; i <= n; i++) printf "%6d          C %9.4f %9.4f %9.4f\n", i, i % 50 * 1.5, int(i / 50) % 50 * 1.5, int(i / 2500) * 1.5;
  print ""; print "           NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)"; print "";
  printf "   Root No."; for (k = 1; k <= cols; k++) printf " %d", k; print "";
  for (k = 1; k <= cols; k++) printf " 1.0"; print "";
  printf "           1"; for (k = 1; k <= cols; k++) printf " 0.1"; print "";
}' > in/many_roots_mopac2016.out

# ORCA: 1,300 atoms, the frequencies, and the first block of the normal modes only (the whole
# table would take 61 MB).
awk -v n=1300 'BEGIN {
  print "CARTESIAN COORDINATES (ANGSTROEM)"; print "---------------------------------";
  for (i = 0; i < n; i++) printf "  C %12.6f %12.6f %12.6f\n", i % 50 * 1.5, int(i / 50) % 50 * 1.5, int(i / 2500) * 1.5;
  print ""; print "VIBRATIONAL FREQUENCIES"; print "";
  for (j = 0; j < 3 * n; j++) printf "%6d: %10.2f cm**-1\n", j, j < 6 ? 0 : 100 + j;
  print ""; print "NORMAL MODES"; print "";
  print "                   0          1          2          3          4          5";
  for (r = 0; r < 3 * n; r++) printf "%6d 0.1 0.1 0.1 0.1 0.1 0.1\n", r;
}' > in/many_atoms_cut_orca.out

# ORCA: the same atoms, and a first block of the normal modes whose column numbers run over all
# 3,900 columns, then nothing.
awk -v n=1300 'BEGIN {
  print "CARTESIAN COORDINATES (ANGSTROEM)"; print "---------------------------------";
  for (i = 0; i < n; i++) printf "  C %12.6f %12.6f %12.6f\n", i % 50 * 1.5, int(i / 50) % 50 * 1.5, int(i / 2500) * 1.5;
  print ""; print "VIBRATIONAL FREQUENCIES"; print "";
  for (j = 0; j < 3 * n; j++) printf "%6d: %10.2f cm**-1\n", j, j < 6 ? 0 : 100 + j;
  print ""; print "NORMAL MODES"; print "";
  for (j = 0; j < 3 * n; j++) printf " %d", j; print "";
}' > in/wide_block_orca.out

printf '%-36s %10s %10s %10s %8s %s\n' file bytes "peak kB" "limit kB" seconds outcome
for f in in/*; do
  bytes=$(stat -c %s "$f")
  format=
  case "$f" in *mopac2016*) format="--format mopac2016" ;; *orca*) format="--format orca" ;;
    *cp2k*) format="--format cp2k" ;; esac
  rm -rf run && mkdir run
  # peak kB, elapsed seconds, exit status
  read -r peak_kb seconds status < <(cd run && /usr/bin/time -f '%M %e %x' "$nmv" info $format \
    "../$f" 2>&1 >/dev/null | tail -n 1)
  limit_kb=$(( bytes * 20 / 1024 + 50 * 1024 ))
  outcome=$([ "$status" = 0 ] && echo loaded || echo "refused ($status)")
  printf '%-36s %10d %10d %10d %8.2f %s\n' "$(basename "$f")" "$bytes" "$peak_kb" "$limit_kb" \
    "$seconds" "$outcome"
done
