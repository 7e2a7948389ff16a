#pragma once

#include <QList>
#include <utility>

// Runs of indices in [from, to) where `has` holds, split where it fails more
// than `gap` times in a row: the texts drawn along a row of pixels or down a
// column, each as its first and last index.
template <typename F>
QList<std::pair<int, int>> inkRuns(int from, int to, int gap, F has)
{
    QList<std::pair<int, int>> out;
    int misses = gap + 1;
    for (int i = from; i < to; ++i) {
        if (has(i)) {
            if (misses > gap)
                out.append({i, i});
            out.last().second = i;
            misses = 0;
        } else {
            ++misses;
        }
    }
    return out;
}
