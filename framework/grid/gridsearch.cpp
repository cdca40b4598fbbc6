#include "framework/grid/gridsearch.h"

#include "framework/grid/gridlevel.h"
#include "platform/data/dataset.h"
#include "platform/db/turkishtext.h"

#include <vector>

namespace vexa::framework {

namespace {

/// One search over a level tree. `passed` is set on reaching the focused
/// record; the first pass tests only what comes after it (and the record
/// itself when searching by typing), the second pass what comes before it.
struct Walk
{
    QString needle;
    QString fieldName;
    SearchScope scope;
    SearchStart start;
    GridLevel *focusedLevel;
    bool passed = false;
    bool secondPass = false;
    bool stop = false;
    /// The master records of the level being walked, top first.
    std::vector<int> path{};
};

bool isFocused(const GridLevel &level, int recNo, const Walk &walk)
{
    if (&level != walk.focusedLevel || level.dataset().recNo() != recNo)
        return false;
    const GridLevel *master = level.master();
    for (auto it = walk.path.rbegin(); it != walk.path.rend() && master; ++it, master = master->master()) {
        if (master->dataset().recNo() != *it)
            return false;
    }
    return true;
}

bool matches(const GridLevel &level, int column, int recNo, const Walk &walk)
{
    if (walk.scope == SearchScope::OneColumn) {
        if (column < 0)
            return false;
        return platform::turkish::toUpper(level.displayText(column, recNo).trimmed()).startsWith(walk.needle);
    }
    if (walk.needle.isEmpty())
        return false;
    for (int c = 0; c < level.columnCount(); ++c) {
        if (platform::turkish::toUpper(level.displayText(c, recNo)).contains(walk.needle))
            return true;
    }
    return false;
}

void focusFound(GridLevel &top, GridLevel &level, int recNo, const std::vector<int> &path)
{
    GridLevel *master = &top;
    for (int masterRecNo : path) {
        master->dataset().setRecNo(masterRecNo);
        master = master->detail();
    }
    level.focusRecord(recNo);
}

bool search(GridLevel &top, GridLevel &level, const std::vector<int> &records, Walk &walk)
{
    const int column = walk.scope == SearchScope::OneColumn
                           ? level.findColumn(walk.fieldName, GridLevel::NameMatch::IgnoreCase)
                           : -1;
    for (int recNo : records) {
        const bool wasPassed = walk.passed;
        const bool focused = !walk.passed && isFocused(level, recNo, walk);
        if (focused)
            walk.passed = true;
        if (walk.secondPass && walk.passed) {
            walk.stop = true;
            return false;
        }
        // The passed flag, not a per-level copy of it, decides: a record that
        // follows a focused detail record is tested like any later one.
        const bool test = walk.secondPass || wasPassed || (focused && walk.start == SearchStart::AtFocused);
        if (test && matches(level, column, recNo, walk)) {
            focusFound(top, level, recNo, walk.path);
            return true;
        }
        if (GridLevel *detail = level.detail()) {
            walk.path.push_back(recNo);
            const bool found = search(top, *detail, detail->recordsOf(recNo), walk);
            walk.path.pop_back();
            if (found)
                return true;
            if (walk.stop)
                return false;
        }
    }
    return false;
}

} // namespace

bool CxGridAra(GridLevel &top, const QString &text, const QString &fieldName, SearchScope scope, SearchStart start)
{
    if (start == SearchStart::AtFirst) {
        platform::Dataset &rows = top.dataset();
        if (rows.isEmpty())
            return false;
        const int before = rows.recNo();
        top.focusRecord(1);
        if (CxGridAra(top, text, fieldName, scope, SearchStart::AtFocused))
            return true;
        top.focusRecord(before);
        return false;
    }
    Walk walk{platform::turkish::toUpper(text.trimmed()), fieldName, scope, start, top.focusedLevel()};
    const std::vector<int> records = top.recordsOf(0);
    if (search(top, top, records, walk))
        return true;
    walk.passed = false;
    walk.secondPass = true;
    walk.stop = false;
    return search(top, top, records, walk);
}

} // namespace vexa::framework
