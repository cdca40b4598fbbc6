#pragma once

#include "framework/forms/heldbackhandlers.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

#include <QList>
#include <QScopedValueRollback>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace vexa::framework {

// A document form whose model holds the lines (a voucher's) shows them in a
// memory dataset of its own. While the form writes the model into the
// dataset it sets its `showing` flag, so that the dataset's handlers hand
// nothing back to the model meanwhile. `write(dataset, line)` writes a line
// into the dataset's current record; `read(dataset, recNo)` reads record
// `recNo` back as a line.

/// Fills `lines` anew with the model's lines, quietly: the dataset's handlers
/// held back and its controls still while it fills; the first line current.
template <class Line, class Write>
void refillLines(platform::MemoryDataset &lines, bool &showing, const QList<Line> &model, const Write &write)
{
    const QScopedValueRollback guard(showing, true);
    const HeldBackHandlers held(lines);
    const platform::HeldControls quiet(lines);
    lines.close();
    lines.open();
    for (const Line &line : model) {
        lines.append();
        write(lines, line);
        lines.post();
    }
    lines.first();
}

/// Writes model line `row` into the record `lines` edits, when that record
/// is the one being edited.
template <class Line, class Write>
void showEditedLine(platform::Dataset &lines, bool &showing, const QList<Line> &model, int row, const Write &write)
{
    if (!lines.isEditing() || lines.recNo() - 1 != row)
        return;
    const QScopedValueRollback guard(showing, true);
    write(lines, model.at(row));
}

/// Once the edit of `lines`'s record is cancelled: the model's line made
/// for a new record (at `insertedRow`) goes, an edited line is read back as
/// the dataset restored it; `insertedRow` is cleared.
template <class Line, class Read>
void takeCancelledLine(const platform::Dataset &lines, QList<Line> &model, int &insertedRow, const Read &read)
{
    if (model.size() > lines.recordCount() && insertedRow >= 0)
        model.removeAt(insertedRow);
    else if (const int row = lines.recNo() - 1; row >= 0 && row < model.size())
        model[row] = read(lines, lines.recNo());
    insertedRow = -1;
}

/// Hands the change of `field`, typed in the record of `lines`, to the
/// model's line: a field among `rules` goes through the model's line rules
/// (`model.setLineValue(row, rule, value)`; a refusal the model has told
/// leaves the line as it was), a text field among `texts` is taken as typed,
/// any other goes to `other(line, name, field)`. Returns the line's row; -1
/// while the form is showing or when the record is no line of the model.
template <class Model, class Rule, std::size_t RuleCount, class Line, std::size_t TextCount, class Other>
int takeEditedLine(Model &model, const platform::Dataset &lines, bool showing, const platform::Field &field,
                   const std::pair<QString, Rule> (&rules)[RuleCount],
                   const std::pair<QString, QString Line::*> (&texts)[TextCount], const Other &other)
{
    if (showing)
        return -1;
    const int row = lines.recNo() - 1;
    if (row < 0 || row >= model.lines.size())
        return -1;
    const QString name = field.name().toUpper();
    Line &line = model.lines[row];
    try {
        const auto rule
            = std::find_if(std::begin(rules), std::end(rules), [&](const auto &r) { return r.first == name; });
        if (rule != std::end(rules)) {
            model.setLineValue(row, rule->second, field.value());
            return row;
        }
        for (const auto &[text, member] : texts) {
            if (text == name) {
                line.*member = field.asString();
                return row;
            }
        }
        other(line, name, field);
    } catch (const platform::Abort &) {
        // Told by the model; the line shows as the refusal left it.
    }
    return row;
}

/// Runs `change` on every record of `lines` in order, `noChange` set (the
/// dataset's handlers leave the model alone meanwhile) and the controls
/// still; an edit left open is posted first, a failure cancels the record's
/// edit. The current record stays current.
template <class Change>
void forEachLine(platform::MemoryDataset &lines, bool &noChange, Change &&change)
{
    const QScopedValueRollback quiet(noChange, true);
    if (lines.isEditing())
        lines.post();
    const int current = lines.recNo();
    const platform::HeldControls held(lines);
    try {
        for (lines.first(); !lines.eof(); lines.next())
            change(lines);
    } catch (...) {
        if (lines.isEditing())
            lines.cancel();
        lines.setRecNo(current);
        throw;
    }
    lines.setRecNo(current);
}

/// Fills `lines` anew with the rows of `rows` (no rows when none is given),
/// quietly: the dataset's handlers held back and its controls still. A
/// row's columns go into the same-named fields (a read-only field only when
/// `readOnlyToo`), then `complete(lines)` finishes the line before it is
/// posted. The first line is current.
template <class Complete>
void fillLinesFrom(platform::MemoryDataset &lines, platform::Query *rows, bool readOnlyToo, Complete &&complete)
{
    const HeldBackHandlers held(lines);
    const platform::HeldControls quiet(lines);
    lines.close();
    lines.open();
    QList<platform::Field *> fields;
    while (rows && rows->next()) {
        if (fields.isEmpty())
            for (int i = 0; i < rows->fieldCount(); ++i)
                fields << lines.findField(rows->fieldName(i));
        lines.append();
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i] && (readOnlyToo || !fields[i]->isReadOnly()))
                fields[i]->setValue(rows->value(i));
        complete(lines);
        lines.post();
    }
    lines.first();
}

} // namespace vexa::framework
