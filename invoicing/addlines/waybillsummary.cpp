/*
 * Collects the waybills and orders behind one slip and lays them out as comma-separated text for
 * printing. readWaybillSummary runs three queries on the slip's key and joins their rows in the
 * order the SQL gives. topluirsaliye copies the result into the single row of a memory dataset,
 * which defineWaybillSummary must have given its fields and opened beforehand.
 */
#include "invoicing/addlines/waybillsummary.h"

#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

// Paired by index with the `values` array in topluirsaliye, so the two must keep the same order or
// a list lands in another list's field.
const char *const SummaryFields[] = {"TIRSNO", "TIRSEVRNO", "TIRSTARIH", "TSIPEVRNO"};

/// Joins as the print designs expect: "," before every element but the
/// first, an element following nothing but blanks taking none.
void join(QString &list, const QString &element)
{
    // The elements "", "5", "" and "7" give "5,,7": the leading blank leaves no trace, a later one
    // keeps its place between commas.
    if (!list.trimmed().isEmpty())
        list += u',';
    list += element;
}

/// A value as a field of `type` shows it, whatever the server returned.
QString shown(QVariant value, platform::FieldType type)
{
    platform::fieldvalue::normalize(value, type);
    return platform::fieldvalue::text(value, type);
}

} // namespace

WaybillSummary readWaybillSummary(core::Session &session, const QVariant &fisno)
{
    WaybillSummary summary;
    // In SQL a comparison with NULL matches no row, so the queries are spared and the lists stay
    // empty.
    if (fisno.isNull())
        return summary;
    const platform::SqlParams key{{u"FISNO"_s, fisno}};
    using platform::FieldType;

    // NULLs first on both servers.
    platform::Query waybills(session.DBConn, u"SELECT IFISNO FROM STOKHAR WHERE FISNO = :FISNO GROUP BY IFISNO "
                                             u"ORDER BY CASE WHEN IFISNO IS NULL THEN 0 ELSE 1 END, IFISNO"_s);
    waybills.exec(key);
    while (waybills.next())
        join(summary.TIRSNO, shown(waybills.value(0), FieldType::Float));

    platform::Query invoiced(session.DBConn,
                             u"SELECT EVRAKNO, TARIH FROM IRSM WHERE FATFISNO = :FISNO ORDER BY TARIH, FISNO"_s);
    invoiced.exec(key);
    while (invoiced.next()) {
        // One row feeds both lists, so numbers and dates run in parallel, except that a leading
        // blank number takes no place in its list.
        join(summary.TIRSEVRNO, invoiced.value(0).toString());
        join(summary.TIRSTARIH, shown(invoiced.value(1), FieldType::DateTime));
    }

    // The outer joins keep lines without an order. They fall into one NULL group, which sorts
    // first and so adds no comma.
    platform::Query orders(session.DBConn,
                           u"SELECT M.EVRAKNO FROM STOKHAR H LEFT OUTER JOIN SIPH S ON S.SIPHNO = H.SIPHNO "
                           u"LEFT OUTER JOIN SIPM M ON M.SIPNO = S.SIPNO WHERE H.FISNO = :FISNO GROUP BY M.EVRAKNO "
                           u"ORDER BY CASE WHEN M.EVRAKNO IS NULL THEN 0 ELSE 1 END, M.EVRAKNO"_s);
    orders.exec(key);
    while (orders.next())
        join(summary.TSIPEVRNO, orders.value(0).toString());
    return summary;
}

void defineWaybillSummary(platform::MemoryDataset &topluirs)
{
    for (const char *name : SummaryFields)
        topluirs.addField(QLatin1String(name), platform::FieldType::Text, 255);
    topluirs.open();
}

void topluirsaliye(core::Session &session, const QVariant &fisno, platform::MemoryDataset &topluirs)
{
    const WaybillSummary summary = readWaybillSummary(session, fisno);
    // A later call overwrites the row of the earlier one, so the print never sees two summaries.
    if (topluirs.isEmpty())
        topluirs.append();
    else
        topluirs.edit();
    const QString *values[] = {&summary.TIRSNO, &summary.TIRSEVRNO, &summary.TIRSTARIH, &summary.TSIPEVRNO};
    for (int i = 0; i < 4; ++i)
        topluirs.fieldByName(QLatin1String(SummaryFields[i])).setValue(*values[i]);
    topluirs.post();
}

} // namespace vexa::invoicing
