/*
 * Checks the column layout of a workbook import and fills one line's stock from a customer's code.
 * The layout is resolved to fields first, so a bad name stops the import before rows are read;
 * matching then works on the line being edited and leaves posting to its caller.
 */
#include "quotations/tools/worksheet/worksheetimport.h"

#include "quotations/tools/worksheet/worksheetmessages.h"
#include "quotations/tools/worksheet/worksheetstock.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/usererror.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The worksheet's own columns, which no workbook writes.
const QStringList Keys{u"FISNO"_s, u"REFNO"_s, u"SIRANO"_s};

} // namespace

QList<platform::Field *> worksheetLayoutFields(const QString &layout, const platform::Dataset &lines)
{
    if (layout.trimmed().isEmpty())
        throw platform::UserError(messages::WorksheetLayoutEmpty);
    QList<platform::Field *> fields;
    // Field order is column order: "RSTOKKOD1;ACIKLAMA" sends column A to the first and B to the
    // second.
    for (const QString &part : layout.split(u';')) {
        const QString name = part.trimmed();
        platform::Field *field = lines.findField(name);
        if (!field)
            throw platform::UserError(messages::WorksheetLayoutName.arg(name));
        if (Keys.contains(field->name(), Qt::CaseInsensitive))
            throw platform::UserError(messages::WorksheetLayoutKey.arg(field->name()));
        fields << field;
    }
    return fields;
}

void matchEquivalent(platform::Database &db, platform::Dataset &line)
{
    platform::Field &customerCode = line.fieldByName(u"RSTOKKOD1"_s);
    const QString code = customerCode.asString().trimmed();
    if (code.isEmpty())
        return;
    const QVariant asRead = customerCode.value();
    const std::optional<StockEquivalent> matched = equivalentNamed(db, code);
    writeEquivalent(line, 1, matched);
    // Filling slot 1 may replace the customer's code, so the value read is put back, also when
    // nothing matched.
    customerCode.setValue(asRead);
    QString own = code;
    if (matched && !matched->STOKKOD.trimmed().isEmpty()) {
        own = matched->STOKKOD;
        const QList<StockEquivalent> others = equivalentsOf(db, own, EquivalentSlots - 1, code);
        // Slot 1 is taken, so index 0 goes to slot 2.
        for (int i = 0; i < others.size(); ++i)
            writeEquivalent(line, i + 2, others.at(i));
    }
    if (const std::optional<WorksheetStock> stock = readWorksheetStock(db, own))
        writeStock(line, stock, true);
}

} // namespace vexa::quotations
