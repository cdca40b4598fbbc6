/*
 * Edits the sizing catalogue TEKLIFDM through a dataset that posts row by row. A stock code
 * reaches a row in two ways, typed into STOKKOD or handed to stockChosen, and both end in
 * takeStock, which copies the card's columns; m_choosing keeps the second way from also running
 * the first. KayitTasi changes the order by exchanging REFNO values in the database, so it settles
 * the pending row first and reads the table again afterwards.
 */
#include "quotations/tools/sizing/diversitycatalogue.h"

#include "quotations/tools/sizing/sizingmessages.h"

#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/statementupdater.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Table = u"TEKLIFDM"_s;

/// A catalogue column and the stock card's column it is copied from.
constexpr std::pair<const char16_t *, const char16_t *> CardColumns[] = {
    {u"ACIK1", u"CINSI"}, {u"ACIK2", u"ACIKLAMA"}, {u"OK5", u"OK5"},
    {u"BIRIM", u"BIRIM"}, {u"BIRIMFIYAT", u"SATFIYAT"}, {u"SGRUP1", u"SGRUP1"},
};

} // namespace

DiversityCatalogue::DiversityCatalogue(core::Session &session)
    : teklifdm(session.DBConn)
    , m_session(session)
{
    core::AlanlariOlustur(session, Table, teklifdm);
    teklifdm.setUpdater(core::UpdateSQLOlustur(session, Table).updater());
    teklifdm.setSql(u"SELECT * FROM TEKLIFDM ORDER BY REFNO"_s);
    teklifdm.events().onNewRecord = [this](platform::Dataset &row) {
        row.fieldByName(u"REFNO"_s).setValue(core::NoAl(m_session, u"REFNOTEKLIFDM"_s, Table, u"REFNO"_s));
    };
    teklifdm.fieldByName(u"STOKKOD"_s).setOnChange([this](platform::Field &) { stockCodeChanged(); });
}

DiversityCatalogue::~DiversityCatalogue() = default;

void DiversityCatalogue::stockCodeChanged()
{
    if (m_choosing)
        return;
    const QString code = teklifdm.fieldByName(u"STOKKOD"_s).asString().trimmed();
    if (code.isEmpty())
        return;
    core::abortUnless(core::KodKontrol(m_session, u"STOK"_s, u"STOKKOD"_s, {}, {}, nullptr, core::CodeCheck::MustExist, code)
                      != core::CodeCheckResult::Missing);
    takeStock(code);
}

void DiversityCatalogue::stockChosen(const QString &code)
{
    // An empty catalogue gets a new row and a row at rest goes into edit; a row already being
    // edited is used as it is.
    if (teklifdm.isEmpty() && !teklifdm.isEditing())
        teklifdm.append();
    else if (!teklifdm.isEditing())
        teklifdm.edit();
    {
        // Setting the field fires its change handler, which would run takeStock once more and
        // could show the warning twice. The rollback lowers the flag at the end of the block, also
        // when setValue throws.
        const QScopedValueRollback choosing(m_choosing, true);
        teklifdm.fieldByName(u"STOKKOD"_s).setValue(code);
    }
    takeStock(code);
    teklifdm.post();
}

void DiversityCatalogue::takeStock(const QString &code)
{
    // The row's own REFNO is left out of the count, so choosing the same code again on a stored
    // row does not warn about itself.
    const QVariant listed = m_session.DBConn.scalar(
        u"SELECT COUNT(*) FROM TEKLIFDM WHERE STOKKOD = :STOKKOD AND REFNO <> :REFNO"_s,
        {{u"STOKKOD"_s, code}, {u"REFNO"_s, teklifdm.fieldByName(u"REFNO"_s).asFloat()}});
    if (listed.toInt() > 0)
        core::UyariGoster(messages::StockAlreadyListed);
    QStringList columns;
    for (const auto &[own, card] : CardColumns)
        columns << QString::fromUtf16(card);
    platform::Query stock(m_session.DBConn, u"SELECT "_s + columns.join(u", "_s) + u" FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    stock.exec({{u"STOKKOD"_s, code}});
    const bool found = stock.next();
    // Without a card the six columns are emptied, so nothing of the previous card stays behind.
    for (const auto &[own, card] : CardColumns)
        teklifdm.fieldByName(QString::fromUtf16(own)).setValue(found ? stock.value(QString::fromUtf16(card)) : QVariant());
}

void DiversityCatalogue::postPending()
{
    if (teklifdm.isEditing() && !teklifdm.isModified())
        teklifdm.cancel();
    else if (teklifdm.isEditing())
        teklifdm.post();
}

void DiversityCatalogue::KayitTasi(CatalogueMove move)
{
    postPending();
    if (teklifdm.isEmpty())
        return;
    const int other = teklifdm.recNo() + (move == CatalogueMove::Up ? -1 : 1);
    if (other < 1 || other > teklifdm.recordCount())
        return;
    const int key = teklifdm.fieldByName(u"REFNO"_s).index();
    const double own = teklifdm.valueAt(teklifdm.recNo(), key).toDouble();
    const double neighbour = teklifdm.valueAt(other, key).toDouble();
    platform::Database &db = m_session.DBConn;
    const QString swap = u"UPDATE TEKLIFDM SET REFNO = :NEWREFNO WHERE REFNO = :REFNO"_s;
    // True only if exactly one row changed its key; a count of 0 means no row has the old key any
    // more.
    const auto rekey = [&](double from, double to) {
        return db.execCount(swap, {{u"NEWREFNO"_s, to}, {u"REFNO"_s, from}}) == 1;
    };
    bool moved = false;
    {
        platform::Transaction transaction(db);
        // With keys 7 and 8 the steps are 7 to -7, 8 to 7, -7 to 8, so the two rows do not hold
        // one key at any time. The first step that fails stops the chain and the commit is
        // skipped.
        moved = rekey(own, -own) && rekey(neighbour, own) && rekey(-own, neighbour);
        if (moved)
            transaction.commit();
    }
    teklifdm.refresh();
    // After a move the row carries the neighbour's key, 8 in place of 7, so that is the one to
    // look for.
    teklifdm.locate(u"REFNO"_s, moved ? neighbour : own);
}

} // namespace vexa::quotations
