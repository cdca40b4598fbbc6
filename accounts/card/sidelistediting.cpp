/*
 * Handles editing in the card's sector, product-group and question lists, which live in memory
 * until the card is saved. The CodeColumns table decides which columns take codes and from which
 * OKOD group, and lookup, typed entry and choice all go through it. A question code, typed or
 * chosen, also brings its text into the row through copyQuestion.
 */
#include "accounts/card/sidelistediting.h"

#include "accounts/accountsmessages.h"
#include "accounts/card/accountsidelists.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/lookups/listedensec.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"

namespace vexa::accounts {

namespace {

/// A code column of a side list and the OKOD group its codes come from.
struct CodeColumn
{
    SideList list;
    const char *column;
    const char *group;
};

// The group need not be named like the column: sector codes stand in SEKTORKOD but come from the
// group SEKTORTIP.
const CodeColumn CodeColumns[] = {
    {SideList::Sektor, "SEKTORKOD", "SEKTORTIP"},
    {SideList::PazUrun, "PURUNKOD", "PURUNKOD"},
    {SideList::Soru, "SORUKOD", "SORUKOD"},
    {SideList::Soru, "SORUOKOD", "SORUOKOD"},
};

// Finds the table row for a column, ignoring case, so "sorukod" matches too; nullptr means the
// column has no lookup. The pointer leads into a static table and stays valid.
const CodeColumn *codeColumn(SideList list, const QString &column)
{
    for (const CodeColumn &c : CodeColumns) {
        if (c.list == list && column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

/// Puts the list into a row it can write: the current one, or a new one
/// when it has none.
void editable(platform::MemoryDataset &rows)
{
    if (rows.isEditing())
        return;
    if (rows.isEmpty())
        rows.append();
    else
        rows.edit();
}

} // namespace

// The new-row handlers capture this object and ask for the card's code at the moment a row is
// added, so a code changed since the card opened is followed. `lists` is only referenced and must
// outlive this object, and no row may be added to it afterwards.
SideListEditing::SideListEditing(core::Session &session, AccountSideLists &lists, std::function<QString()> cardCode,
                                 QObject *sender)
    : m_session(session)
    , m_lists(lists)
    , m_cardCode(std::move(cardCode))
    , m_sender(sender)
{
    for (SideList list : {SideList::Sektor, SideList::PazUrun, SideList::Soru}) {
        dataset(list).events().onNewRecord = [this](platform::Dataset &row) {
            AccountSideLists::writeShown(row.fieldByName(QStringLiteral("KODU")), m_cardCode());
        };
    }
    // A question's account and text are the card's and the question code's.
    for (const char *field : {"KODU", "SORU"})
        m_lists.tmpKartSoru.fieldByName(QLatin1String(field)).setReadOnly(true);
}

platform::MemoryDataset &SideListEditing::dataset(SideList list) const
{
    switch (list) {
    case SideList::Sektor:
        return m_lists.tmpKartSektor;
    case SideList::PazUrun:
        return m_lists.tmpKartPazUrun;
    case SideList::Soru:
        break;
    }
    return m_lists.tmpKartSoru;
}

bool SideListEditing::hasLookup(SideList list, const QString &column)
{
    return codeColumn(list, column) != nullptr;
}

// Reads ACIKLAMA of the OKOD row in the group SORUKOD. SORU is read-only for the user, so the text
// goes in through writeShown instead of setValue.
void SideListEditing::copyQuestion()
{
    platform::MemoryDataset &rows = m_lists.tmpKartSoru;
    const platform::SqlCondition question = platform::SqlCondition::equals(QStringLiteral("FALAN"), QStringLiteral("SORUKOD"))
                                            && platform::SqlCondition::equals(QStringLiteral("OKOD"),
                                                                              rows.fieldByName(QStringLiteral("SORUKOD")).asString());
    AccountSideLists::writeShown(rows.fieldByName(QStringLiteral("SORU")),
               m_lists.database().scalar(QStringLiteral("SELECT ACIKLAMA FROM OKOD") + question.where(), question.params()));
}

// True also means there was nothing to check: a column without a lookup, a row not being edited,
// or a blank code.
bool SideListEditing::acceptTypedCode(SideList list, const QString &column, const QVariant &previous)
{
    const CodeColumn *c = codeColumn(list, column);
    platform::MemoryDataset &rows = dataset(list);
    if (!c || !rows.isEditing())
        return true;
    platform::Field &field = rows.fieldByName(QLatin1String(c->column));
    const QString code = field.asString().trimmed();
    if (code.isEmpty())
        return true;
    const platform::SqlCondition group = platform::SqlCondition::equals(QStringLiteral("FALAN"), QLatin1String(c->group));
    if (core::KodKontrol(m_session, QStringLiteral("OKOD"), QStringLiteral("OKOD"), group, QLatin1String(c->group), m_sender,
                         core::CodeCheck::MustExist, code)
        == core::CodeCheckResult::Missing) {
        // Puts the earlier value back before reporting failure, so the row does not keep the
        // refused code.
        field.setValue(previous);
        return false;
    }
    if (list == SideList::Soru && field.name().compare(QLatin1String("SORUKOD"), Qt::CaseInsensitive) == 0)
        copyQuestion();
    return true;
}

bool SideListEditing::chooseCode(SideList list, const QString &column)
{
    const CodeColumn *c = codeColumn(list, column);
    if (!c)
        return false;
    platform::MemoryDataset &rows = dataset(list);
    framework::LookupRequest request;
    request.table = QStringLiteral("OKOD");
    // The group is written into the filter as text, for example FALAN='SEKTORTIP'; it comes from
    // CodeColumns, not from user input.
    request.filter = QStringLiteral("FALAN='%1'").arg(QLatin1String(c->group));
    request.keyField = QStringLiteral("OKOD");
    request.searchText = rows.isEmpty() ? QString() : rows.fieldByName(QLatin1String(c->column)).asString();
    const framework::LookupResult chosen = framework::ListedenSecConn(m_session, request, m_lists.database());
    if (!chosen || chosen->isEmpty())
        return false;
    // Only now is a row opened or added, so leaving the lookup without a choice changes nothing
    // and adds no blank row.
    editable(rows);
    rows.fieldByName(QLatin1String(c->column)).setValue(chosen->first());
    // A chosen code does not pass through acceptTypedCode, so the question's text has to be
    // fetched here as well.
    if (list == SideList::Soru && QLatin1String(c->column) == QLatin1String("SORUKOD"))
        copyQuestion();
    return true;
}

// The right is asked before the list is looked at, so a user without it is told so even when there
// is no question to delete. The other two lists need no right here.
bool SideListEditing::deleteRow(SideList list, const QString &cmodul)
{
    platform::MemoryDataset &rows = dataset(list);
    if (list == SideList::Soru && !core::IslemYetkisi(m_session, cmodul, QStringLiteral("DEL"), core::Notify::Show))
        return false;
    if (!rows.isActive() || rows.isEmpty())
        return false;
    if (core::MesajGoster(messages::CancelLine, QStringLiteral("Dikkat"), core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return false;
    // Drops pending changes to a stored row first, so the deletion starts from a row that is no
    // longer in edit.
    if (rows.state() == platform::Dataset::State::Edit)
        rows.cancel();
    rows.deleteRecord();
    return true;
}

} // namespace vexa::accounts
