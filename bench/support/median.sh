# median: the median of the numbers on standard input, one a line, for the
# benchmarks that are scripts (Median.h is the same for the others).
median() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
