# Shared by bench/rounds and bench/small-rounds (sourced): each command's
# results are lines "wall cpu peak_kib" in $results/NAME.txt, one per round.

# Median and quartiles (linear between ranks) of a column of numbers.
stats() {
  sort -g | awk '{ v[NR] = $1 }
    function q(p,   h, l) { h = (NR - 1) * p + 1; l = int(h); return (l >= NR) ? v[NR] : v[l] + (h - l) * (v[l + 1] - v[l]) }
    END { printf "median %.3f  quartiles %.3f-%.3f", q(0.5), q(0.25), q(0.75) }'
}
column_of() { awk -v c="$2" '{ print $c }' "$results/$1.txt"; }
# Each round's ratio of one command's wall time to another's.
per_round() { paste -d' ' <(column_of "$1" 1) <(column_of "$2" 1) | awk '{ printf "%.3f\n", $1 / $2 }'; }
