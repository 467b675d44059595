# Reads hyperfine --export-csv files (one per round) and prints every
# command's median wall time and mean CPU time (user + system), each the
# median over the rounds, as a ratio of the floor's. The floor is the first
# command unless FLOOR names another (a prefix); SECOND (a prefix) names a
# second floor, whose ratios follow in two more columns. Rounds interleave the
# commands, so a change of the machine's load weighs on all of them alike.
# awk -F, [-v FLOOR=...] [-v SECOND=...] -f bench/ratios.awk round1.csv round2.csv ...
function middle(list, count,    i, j, v, sorted) {
    split(list, sorted, " ")
    for (i = 2; i <= count; ++i) {
        v = sorted[i]
        for (j = i - 1; j >= 1 && sorted[j] > v; --j)
            sorted[j + 1] = sorted[j]
        sorted[j + 1] = v
    }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
}
FNR == 1 { next }
{
    command = $1
    if (!(command in rounds)) {
        order[++commands] = command
        if ((FLOOR == "" && commands == 1) || (FLOOR != "" && floorName == "" && index(command, FLOOR) == 1))
            floorName = command
        if (SECOND != "" && secondName == "" && index(command, SECOND) == 1)
            secondName = command
    }
    ++rounds[command]
    medians[command] = medians[command] " " $4
    cpus[command] = cpus[command] " " ($5 + $6)
}
END {
    for (i = 1; i <= commands; ++i) {
        c = order[i]
        median[c] = middle(medians[c], rounds[c])
        cpu[c] = middle(cpus[c], rounds[c])
    }
    printf "floor: %s (median %.2f ms, CPU %.2f ms), %d rounds\n", floorName, median[floorName] * 1000,
           cpu[floorName] * 1000, rounds[floorName]
    if (secondName != "")
        printf "second floor: %s (median %.2f ms, CPU %.2f ms)\n", secondName,
               median[secondName] * 1000, cpu[secondName] * 1000
    printf "%9s %9s %9s %9s", "median ms", "x floor", "CPU ms", "x floor"
    if (secondName != "")
        printf " %9s %9s", "x 2nd", "CPU x 2nd"
    printf "  %s\n", "command"
    for (i = 1; i <= commands; ++i) {
        c = order[i]
        printf "%9.2f %9.2f %9.2f %9.2f", median[c] * 1000, median[c] / median[floorName],
               cpu[c] * 1000, cpu[c] / cpu[floorName]
        if (secondName != "")
            printf " %9.2f %9.2f", median[c] / median[secondName], cpu[c] / cpu[secondName]
        printf "  %s\n", c
    }
}
