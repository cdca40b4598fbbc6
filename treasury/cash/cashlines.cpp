#include "treasury/cash/cashlines.h"

#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/storednumber.h"
#include "platform/db/dberror.h"
#include "platform/db/rowinserts.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "treasury/treasurymessages.h"

#include <QDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

constexpr qsizetype DescriptionLength = 50;

/// CREFNO, BREFNO and MSREFNO of a line of `kind`: the source key in the
/// link of its kind and 0 in the others, or NULL in all three for a kind
/// that links to no movement.
struct Links
{
    QVariant account, bank, expense;
};

Links linksOf(const QString &kind, double sourceKey)
{
    if (kind == QLatin1String("C"))
        return {sourceKey, 0.0, 0.0};
    if (kind == QLatin1String("B"))
        return {0.0, sourceKey, 0.0};
    if (kind == QLatin1String("M"))
        return {0.0, 0.0, sourceKey};
    const QVariant none(QMetaType(QMetaType::Double));
    return {none, none, none};
}

const QStringList &cashColumns()
{
    static const QStringList columns{u"KREFNO"_s, u"CREFNO"_s,    u"BREFNO"_s,    u"MSREFNO"_s,  u"KASAKOD"_s, u"KA"_s,
                                     u"HTARIH"_s, u"KODU"_s,      u"BA"_s,        u"TUTAR"_s,    u"TUTARTL"_s, u"DOVKOD"_s,
                                     u"ICINSI"_s, u"CEVRAK"_s,    u"CACIKLAMA"_s, u"MASKOD"_s,   u"OKULKODU"_s,
                                     u"OZELKOD"_s, u"OZELKOD2"_s, u"YETKIKODU"_s, u"ISLEMTUR"_s, u"PRJNO"_s};
    return columns;
}

/// `line`'s values under `key`, in the order of cashColumns().
QVariantList valuesOf(core::Session &session, const CashLine &line, double key)
{
    const Links links = linksOf(line.kind, line.sourceKey);
    return {key,
            links.account,
            links.bank,
            links.expense,
            line.KASAKOD.trimmed().isEmpty() ? u"KASA"_s : line.KASAKOD,
            line.kind == QLatin1String("M") ? u"K"_s : line.kind,
            line.HTARIH,
            line.KODU,
            line.BA,
            line.TUTAR,
            line.TUTARTL,
            line.DOVKOD.isEmpty() ? session.slot<core::Formats>().DovKod1 : line.DOVKOD,
            line.ICINSI,
            line.CEVRAK,
            line.CACIKLAMA.left(DescriptionLength),
            line.MASKOD,
            line.OKULKODU,
            line.OZELKOD,
            line.OZELKOD2,
            line.YETKIKODU,
            line.ISLEMTUR,
            line.PRJNO};
}

/// Whether every one of `keys` is in KASAH.
bool allStored(core::Session &session, const QList<qint64> &keys)
{
    QVariantList values;
    for (const qint64 key : keys)
        values << double(key);
    qsizetype stored = 0;
    for (const platform::SqlCondition &some : platform::SqlCondition::inParts(u"KREFNO"_s, values))
        stored += session.DBConn.scalar(u"SELECT COUNT(*) FROM KASAH"_s + some.where(), some.params()).toLongLong();
    return stored == keys.size();
}

/// A cash line not written, its own scope rolled back. Inside a caller's
/// transaction no message may wait for the user (an SQLite writer holds the
/// whole file): the failure is thrown, for the caller to show once its
/// transaction has rolled back. Outside one it is shown (a database cause
/// after the sentence, and logged whole).
void failed(core::Session &session, const platform::UserError &failure)
{
    if (session.DBConn.transactionDepth() > 0)
        throw failure;
    if (failure.cause())
        qWarning().noquote() << "Kasa satırı yazılamadı:" << failure.details();
    core::MesajGoster(failure.text(), failure.caption(), core::MesajTipi::Tamam);
}

} // namespace

void KasaHarSil(core::Session &session, const QString &kind, double sourceKey)
{
    deleteSourcesCashLines(session, kind, {sourceKey});
}

void deleteSourcesCashLines(core::Session &session, const QString &kind, const QList<double> &sourceKeys)
{
    QString column;
    if (kind == QLatin1String("C") || kind == QLatin1String("CH"))
        column = u"CREFNO"_s;
    else if (kind == QLatin1String("B"))
        column = u"BREFNO"_s;
    else if (kind == QLatin1String("M"))
        column = u"MSREFNO"_s;
    else
        return;
    QVariantList keys;
    for (const double key : sourceKeys)
        if (key != 0)
            keys << key;
    for (const platform::SqlCondition &some : platform::SqlCondition::inParts(column, keys))
        session.DBConn.exec(u"DELETE FROM KASAH"_s + some.where(), some.params());
}

void deleteCashLine(core::Session &session, double krefno)
{
    if (krefno <= 0)
        return;
    session.DBConn.exec(QStringLiteral("DELETE FROM KASAH WHERE KREFNO = :KREFNO"), {{QStringLiteral("KREFNO"), krefno}});
}

qint64 KasaHarEkle(core::Session &session, const CashLine &line)
{
    const QList<qint64> keys = writeCashLines(session, {line});
    return keys.isEmpty() ? 0 : keys.first();
}

QList<qint64> writeCashLines(core::Session &session, const QList<CashLine> &lines)
{
    for (const CashLine &line : lines) {
        core::checkStoredNumber(core::StoredNumber::Amount, u"TUTAR"_s, line.TUTAR);
        core::checkStoredNumber(core::StoredNumber::Amount, u"TUTARTL"_s, line.TUTARTL);
    }
    try {
        platform::Transaction tx(session.DBConn);
        int newKeys = 0;
        for (const CashLine &line : lines) {
            if (line.earlierLines == EarlierCashLines::Replace)
                KasaHarSil(session, line.kind, line.sourceKey);
            deleteCashLine(session, line.KREFNO);
            newKeys += line.KREFNO > 0 ? 0 : 1;
        }
        double next = newKeys > 0 ? core::NoAl(session, u"KREFNO"_s, u"KASAH"_s, u"KREFNO"_s, newKeys) : 0;
        QList<qint64> keys;
        platform::RowInserts rows(session.DBConn, u"KASAH"_s, cashColumns());
        for (const CashLine &line : lines) {
            const double key = line.KREFNO > 0 ? line.KREFNO : next++;
            keys << qint64(key);
            rows.add(valuesOf(session, line, key));
        }
        rows.finish();
        if (!allStored(session, keys)) {
            tx.rollback();
            failed(session, platform::UserError(messages::CashLineNotWritten, u"Uyarı"_s));
            return {};
        }
        tx.commit();
        return keys;
    } catch (const platform::DbError &e) {
        // The scope has rolled back to where the caller stood.
        failed(session, platform::UserError(messages::CashLineFailed, u"Hata"_s, e));
        return {};
    }
}

} // namespace vexa::treasury
