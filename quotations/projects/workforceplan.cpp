/*
 * Builds an editable table of open projects by day and writes its day cells back to TEKPRJPLN.
 * Calls run in the order setFilter, load, save: the filter is merely stored until load uses it,
 * and save works on the columns the last load created. load lays out the fields from the query's
 * own columns plus one per day, merges in the stored amounts, and then starts watching for edits.
 * That watch sets the change mark, which save clears after its commit.
 */
#include "quotations/projects/workforceplan.h"

#include "quotations/projects/projectfigures.h"
#include "quotations/projects/projectmessages.h"

#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::FieldType;

namespace {

// Integer columns become Float as well, so every number among the project columns has one type. A
// type not listed here falls back to Text.
FieldType fieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    default:
        return FieldType::Text;
    }
}

} // namespace

QString planPeriodRefusal(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid() || to < from)
        return messages::PeriodMissing;
    // The limit counts days after the start, so 1 January to 1 May of a common year (31 + 28 + 31
    // + 30 = 120) still passes and gives 121 day columns.
    if (from.daysTo(to) > MaxPlanDays)
        return messages::PeriodTooLong;
    return {};
}

// 5 March 2024 gives D20240305. load and save both find the day columns by this name, so it must
// stay the same for both.
QString planDayField(const QDate &day)
{
    return u"D"_s + day.toString(u"yyyyMMdd"_s);
}

WorkforcePlan::WorkforcePlan(core::Session &session)
    : m_session(session)
{
}

WorkforcePlan::~WorkforcePlan()
{
    m_watch = {};
}

void WorkforcePlan::setFilter(const platform::SqlCondition &where, std::optional<int> maxRecords)
{
    m_where = where;
    m_maxRecords = maxRecords;
}

void WorkforcePlan::load(const QDate &from, const QDate &to)
{
    m_loading = true;
    // The old watch is dropped before the table is rebuilt, so filling the cells does not count as
    // a user's edit.
    m_watch = {};
    m_days.clear();
    for (QDate day = from; day <= to; day = day.addDays(1))
        m_days << day;

    // COALESCE lets a project whose KAPALI is null count as open; a bare comparison with null
    // would leave it out.
    const platform::SqlCondition open(u"COALESCE(KAPALI, '') <> 'E'"_s);
    const framework::SqlStatement projects =
        projects::projectFiguresStatement(m_session, open && m_where, m_maxRecords);
    platform::Query q(m_session.DBConn, projects.sql + u" ORDER BY PRJNO"_s);
    q.exec(projects.params);
    m_rows.close();
    m_rows.clearFields();
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        const FieldType type = fieldTypeOf(column.metaType());
        m_rows.addField(column.name().toUpper(), type, type == FieldType::Text ? 4000 : 0);
    }
    // The day fields must be added last, because the change watch below recognises them by their
    // position at the end.
    for (const QDate &day : std::as_const(m_days)) {
        platform::Field &cell = m_rows.addField(planDayField(day), FieldType::Integer);
        cell.setLabel(day.toString(u"dd.MM.yyyy"_s));
    }
    m_rows.open();

    // The stored days of the period, by project, read before the rows.
    QHash<qint64, QList<qint64>> stored;
    // The upper bound is the day after the period, exclusive, so a row of the last day is found
    // whatever its time of day.
    platform::Query plan(m_session.DBConn, u"SELECT PRJNO, TARIH, MIKTAR FROM TEKPRJPLN "
                                           "WHERE TARIH >= :ILK AND TARIH < :SON ORDER BY PRJNO, TARIH"_s);
    plan.exec({{u"ILK"_s, platform::civilDateTime(from)}, {u"SON"_s, platform::civilDateTime(to.addDays(1))}});
    while (plan.next()) {
        // The offset from the first day is the cell's place in the list: with a start of 1 March,
        // a row of 4 March goes to index 3.
        const qint64 day = from.daysTo(plan.dateTime(u"TARIH"_s).date());
        if (day < 0 || day >= m_days.size())
            continue;
        // Project numbers are read as doubles and rounded to whole keys, here and at the lookup
        // below, so both sides match exactly. A project's first row fills its list with zeros, and
        // days without a row stay 0.
        QList<qint64> &cells = stored[std::llround(plan.number(u"PRJNO"_s))];
        if (cells.isEmpty())
            cells.resize(m_days.size(), 0);
        cells[int(day)] = std::llround(plan.number(u"MIKTAR"_s));
    }

    QList<platform::Field *> columns;
    for (int i = 0; i < record.count(); ++i)
        columns << &m_rows.fieldByName(record.fieldName(i).toUpper());
    QList<platform::Field *> cells;
    for (const QDate &day : std::as_const(m_days))
        cells << &m_rows.fieldByName(planDayField(day));
    const int prjno = record.indexOf(u"PRJNO"_s);
    {
        const platform::HeldControls held(m_rows);
        while (q.next()) {
            m_rows.append();
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant value = q.value(i);
                platform::Field *field = columns[i];
                field->setValue(field->type() == FieldType::DateTime ? QVariant(platform::Query::toDateTime(value))
                                                                      : value);
            }
            // A project with no stored plan gets 0 in each day cell, not null.
            const auto found = stored.constFind(std::llround(q.value(prjno).toDouble()));
            for (int d = 0; d < cells.size(); ++d)
                cells[d]->setValue(found == stored.constEnd() ? qint64(0) : found->at(d));
            m_rows.post();
        }
    }
    if (!m_rows.isEmpty())
        m_rows.first();
    // With 12 project columns and 7 days there are 19 fields, so a change at index 12 or above is
    // a day cell and sets the mark.
    m_watch = m_rows.subscribe([this](const platform::DatasetChange &change) {
        // The day cells are the table's last fields.
        if (!m_loading && change.kind == platform::DatasetChange::Kind::FieldChanged && change.field
            && change.field->index() >= m_rows.fieldCount() - m_days.size())
            m_changed = true;
    });
    m_loading = false;
}

void WorkforcePlan::save(const QDate &from, const QDate &to)
{
    // Posts a row still being edited, so that its last entry is in the table when the rows are
    // read by number.
    if (m_rows.isEditing())
        m_rows.post();
    platform::Database &db = m_session.DBConn;
    platform::Transaction tx(db);
    platform::Query upsert(db, u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES (:TARIH, :PRJNO, :MIKTAR) "
                               "ON CONFLICT (TARIH, PRJNO) DO UPDATE SET MIKTAR = EXCLUDED.MIKTAR"_s);
    // A plain UPDATE matches nothing when the day has no row. Setting a stored 2 to 0 therefore
    // writes 0, while a 0 on an empty day leaves the table as it was.
    platform::Query clear(db, u"UPDATE TEKPRJPLN SET MIKTAR = :MIKTAR WHERE TARIH = :TARIH AND PRJNO = :PRJNO"_s);
    QList<std::pair<int, QDateTime>> cells;
    for (const QDate &day : std::as_const(m_days))
        if (day >= from && day <= to)
            cells.append({m_rows.fieldByName(planDayField(day)).index(), platform::civilDateTime(day)});
    const int prjno = m_rows.fieldByName(u"PRJNO"_s).index();
    // Every cell in range is written, edited or not: 50 projects over 7 days run 350 statements.
    for (int row = 1; row <= m_rows.recordCount(); ++row) {
        const double project = m_rows.floatAt(row, prjno);
        for (const auto &[field, day] : cells) {
            const double people = m_rows.floatAt(row, field);
            platform::Query &q = people > 0 ? upsert : clear;
            q.bind(u"TARIH"_s, day).bind(u"PRJNO"_s, project).bind(u"MIKTAR"_s, people).exec();
        }
    }
    tx.commit();
    // Cleared after the commit, so an exception on the way leaves the edits marked as unsaved.
    m_changed = false;
    if (!m_rows.isEmpty())
        m_rows.first();
}

} // namespace vexa::quotations
