/*
 * Builds an unsaved quotation from saved ones and hands it to the quotation form. The header comes
 * from one quotation and the lines from a list of them, which serves both splitting and merging.
 * Rows are read with the types of the table dictionary, then stripped of the values that belong to
 * the new document. The draft travels in a shared handoff inside the opener call, and the
 * handoff's taken flag tells afterwards whether a form picked it up. Nothing is written to the
 * database here.
 */
#include "documents/quotes/teklifkopyalasecili.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "documents/documentsmessages.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

namespace vexa::documents {

namespace {

/// The rows a statement reads, each value as a field of its column's
/// dictionary type holds it.
class TypedRows
{
public:
    // Column names and types are filled side by side, so the same index serves both. A column
    // whose dictionary type has no field type is left out of the SELECT and so never reaches the
    // draft.
    TypedRows(platform::Database &db, const QString &table)
        : m_dictionary(core::TableDictionary::read(db, table))
    {
        for (const core::TableDictionary::Column &c : m_dictionary.columns()) {
            if (const std::optional<platform::FieldType> type = core::fieldType(c.tip)) {
                m_columns << m_dictionary.sqlColumn(c.name);
                m_types << *type;
            }
        }
    }

    QList<QVariantMap> read(platform::Database &db, const platform::SqlCondition &where, const QString &order = {}) const
    {
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_columns.join(QLatin1Char(',')), m_dictionary.sqlTable())
                      + where.where();
        if (!order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + m_dictionary.sqlColumn(order);
        platform::Query q(db, sql);
        q.bind(where.params()).exec();
        QList<QVariantMap> rows;
        while (q.next()) {
            QVariantMap row;
            // Where the conversion gives no result, the value stays as the database returned it,
            // so the column is still present in the row.
            for (int i = 0; i < m_columns.size(); ++i)
                row.insert(m_columns[i], platform::fieldvalue::convert(q.value(i), m_types[i]).value_or(q.value(i)));
            rows << row;
        }
        return rows;
    }

private:
    core::TableDictionary m_dictionary;
    QStringList m_columns;
    QList<platform::FieldType> m_types;
};

/// The lines of these locations; the empty one stands for the lines
/// without a location, empty or missing.
platform::SqlCondition ofLocations(const QStringList &locations)
{
    // For the locations "A" and "" the condition becomes MAHAL in (A) or ISNULL(MAHAL, '') = ''.
    // Trimming serves only the blank test; a named location is compared as it was passed.
    QVariantList named;
    bool unnamed = false;
    for (const QString &location : locations) {
        if (location.trimmed().isEmpty())
            unnamed = true;
        else
            named << location;
    }
    platform::SqlCondition where = platform::SqlCondition::in(QStringLiteral("MAHAL"), named);
    if (unnamed)
        where = where || platform::SqlCondition(QStringLiteral("ISNULL(MAHAL, '') = ''"));
    return where;
}

} // namespace

// Reads the header first and gives up before touching the lines when it is gone. A quotation in
// the list that has no matching lines simply adds none.
std::optional<QuotationDraft> quotationDraft(core::Session &session, double headerQuotation, const QuotationLines &lines,
                                             LineLocation location)
{
    platform::Database &db = session.DBConn;
    const QList<QVariantMap> headers
        = TypedRows(db, QStringLiteral("TEKLIF")).read(db, platform::SqlCondition::equals(QStringLiteral("FISNO"), headerQuotation));
    if (headers.isEmpty())
        return std::nullopt;

    QuotationDraft draft;
    draft.header = headers.first();
    // The source's key and date must not reach the form, which sets its own; the number and
    // revision values below replace the copied ones.
    draft.header.remove(QStringLiteral("FISNO"));
    draft.header.remove(QStringLiteral("TARIH"));
    draft.header.insert(QStringLiteral("EVRAKNO"), QStringLiteral("-"));
    draft.header.insert(QStringLiteral("REVIZYON"), QStringLiteral("H"));
    draft.header.insert(QStringLiteral("REVNO"), QString());

    // Made once before the loop, so the dictionary of TEKHAR is read a single time however many
    // quotations follow.
    const TypedRows lineRows(db, QStringLiteral("TEKHAR"));
    for (double quotation : lines.quotations) {
        // A REFNOK of null or 0 marks a line that is not a package's component.
        platform::SqlCondition where = platform::SqlCondition::equals(QStringLiteral("FISNO"), quotation)
                                       && platform::SqlCondition(QStringLiteral("COALESCE(REFNOK, 0) = 0"));
        // Without this test an empty list would go into the location condition instead of meaning
        // every line.
        if (!lines.locations.isEmpty())
            where = where && ofLocations(lines.locations);
        // One lookup serves all lines of the quotation. The location filter works on the stored
        // MAHAL, before the subject takes its place.
        QVariant subject;
        if (location == LineLocation::SourceSubject)
            subject = core::DegerAl(session, QStringLiteral("TEKLIF"), QStringLiteral("TEKLIFKONU"),
                                    platform::SqlCondition::equals(QStringLiteral("FISNO"), quotation));
        for (QVariantMap line : lineRows.read(db, where, QStringLiteral("REFNO"))) {
            line.remove(QStringLiteral("REFNO"));
            line.remove(QStringLiteral("FISNO"));
            if (location == LineLocation::SourceSubject)
                line.insert(QStringLiteral("MAHAL"), subject);
            draft.lines << line;
        }
    }
    return draft;
}

void TeklifKopyalaSecili(core::Session &session, const QuotationLines &lines, QObject *owner, double headerQuotation,
                         LineLocation location)
{
    std::optional<QuotationDraft> draft = quotationDraft(session, headerQuotation, lines, location);
    if (!draft) {
        core::UyariGoster(messages::HeaderQuotationGone);
        return;
    }
    const QString opener = QStringLiteral("teklifAc");
    // Shared between this function and the call's extras, so that the taken flag can still be read
    // after the opener returns.
    const auto handoff = std::make_shared<QuotationDraftHandoff>(std::move(*draft));
    const core::OpenerCall call{.session = session,
                                .lsorgu = false,
                                .lyeni = true,
                                .csorgu = {},
                                .cActivePage = QStringLiteral("1"),
                                .sender = owner,
                                .extras = {{QStringLiteral("dTarih"), session.Bugun},
                                           {QStringLiteral("cFisTuru"), QStringLiteral("Verilen")},
                                           {QLatin1String(QuotationDraftHandoff::extraName), QVariant::fromValue(handoff)}}};
    const core::FormOpeners &openers = session.registry().part<core::FormOpeners>();
    // Without the opener the call answers that the form is still to come.
    openers.open(opener, call);
    // Checked only when an opener exists, since a missing one has already been reported by the
    // call above; the user then sees one message, not two.
    if (openers.hasOpener(opener) && !handoff->taken())
        core::UyariGoster(messages::NewQuotationFailed);
}

} // namespace vexa::documents
