#pragma once

#include <QList>
#include <algorithm>
#include <utility>

namespace vexa::core {

/// Inserts `entry` into `entries`, which stay in the order of their
/// `place`, after the entries of the same place already there. For the
/// registry's lists whose order is the design's across subsystems (the
/// history list's kinds, the document store's kind folders): each module
/// names the place of its own entries, whatever the order the modules
/// register in.
template<typename Entry>
void insertInPlace(QList<Entry> &entries, Entry entry)
{
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.place,
                                     [](int place, const Entry &e) { return place < e.place; });
    entries.insert(at, std::move(entry));
}

} // namespace vexa::core
