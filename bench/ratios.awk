# Reads a hyperfine --export-csv file and prints every command's median wall
# time and mean CPU time (user + system) as a ratio of the floor's, the floor
# being the command of the first row unless FLOOR names another (a prefix).
# awk -F, [-v FLOOR=...] -f bench/ratios.awk results.csv
NR == 1 { next }
{
    command = $1; median = $4; cpu = $5 + $6
    names[NR] = command; medians[NR] = median; cpus[NR] = cpu
    if ((FLOOR == "" && NR == 2) || (FLOOR != "" && index(command, FLOOR) == 1 && !found)) {
        floorMedian = median; floorCpu = cpu; floorName = command; found = 1
    }
}
END {
    printf "floor: %s (median %.1f ms, CPU %.1f ms)\n", floorName, floorMedian * 1000, floorCpu * 1000
    printf "%9s %9s %9s %9s  %s\n", "median ms", "x floor", "CPU ms", "x floor", "command"
    for (i = 2; i <= NR; ++i)
        printf "%9.2f %9.2f %9.2f %9.2f  %s\n", medians[i] * 1000, medians[i] / floorMedian,
               cpus[i] * 1000, cpus[i] / floorCpu, names[i]
}
