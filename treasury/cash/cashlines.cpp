#include "treasury/cash/cashlines.h"

#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/storednumber.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "treasury/treasurymessages.h"

#include <QDebug>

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

bool isStored(core::Session &session, double key)
{
    return session.DBConn.scalar(QStringLiteral("SELECT KREFNO FROM KASAH WHERE KREFNO = :KREFNO"),
                                 {{QStringLiteral("KREFNO"), key}})
        .isValid();
}

/// A cash line not written, its own scope rolled back. Inside a caller's
/// transaction no message may wait for the user (an SQLite writer holds the
/// whole file): the failure is thrown, for the caller to show once its
/// transaction has rolled back. Outside one it is shown (a database cause
/// after the sentence, and logged whole), and gives 0.
qint64 failed(core::Session &session, const platform::UserError &failure)
{
    if (session.DBConn.transactionDepth() > 0)
        throw failure;
    if (failure.cause())
        qWarning().noquote() << "Kasa satırı yazılamadı:" << failure.details();
    core::MesajGoster(failure.text(), failure.caption(), core::MesajTipi::Tamam);
    return 0;
}

} // namespace

void KasaHarSil(core::Session &session, const QString &kind, double sourceKey)
{
    if (sourceKey == 0)
        return;
    QString column;
    if (kind == QLatin1String("C") || kind == QLatin1String("CH"))
        column = QStringLiteral("CREFNO");
    else if (kind == QLatin1String("B"))
        column = QStringLiteral("BREFNO");
    else if (kind == QLatin1String("M"))
        column = QStringLiteral("MSREFNO");
    else
        return;
    session.DBConn.exec(QLatin1String("DELETE FROM KASAH WHERE ") + column + QLatin1String(" = :CREFNO"),
                        {{QStringLiteral("CREFNO"), sourceKey}});
}

void deleteCashLine(core::Session &session, double krefno)
{
    if (krefno <= 0)
        return;
    session.DBConn.exec(QStringLiteral("DELETE FROM KASAH WHERE KREFNO = :KREFNO"), {{QStringLiteral("KREFNO"), krefno}});
}

qint64 KasaHarEkle(core::Session &session, const CashLine &line)
{
    core::checkStoredNumber(core::StoredNumber::Amount, QStringLiteral("TUTAR"), line.TUTAR);
    core::checkStoredNumber(core::StoredNumber::Amount, QStringLiteral("TUTARTL"), line.TUTARTL);
    try {
        platform::Transaction tx(session.DBConn);
        if (line.earlierLines == EarlierCashLines::Replace)
            KasaHarSil(session, line.kind, line.sourceKey);
        deleteCashLine(session, line.KREFNO);
        const double key = line.KREFNO > 0 ? line.KREFNO
                                           : core::NoAl(session, QStringLiteral("KREFNO"), QStringLiteral("KASAH"),
                                                        QStringLiteral("KREFNO"));
        const Links links = linksOf(line.kind, line.sourceKey);
        session.DBConn.exec(
            QStringLiteral("INSERT INTO KASAH (KREFNO,CREFNO,BREFNO,MSREFNO,KASAKOD,KA,HTARIH,KODU,BA,TUTAR,TUTARTL,"
                           "DOVKOD,ICINSI,CEVRAK,CACIKLAMA,MASKOD,OKULKODU,OZELKOD,OZELKOD2,YETKIKODU,ISLEMTUR,PRJNO) "
                           "VALUES (:KREFNO,:CREFNO,:BREFNO,:MSREFNO,:KASAKOD,:KA,:HTARIH,:KODU,:BA,:TUTAR,:TUTARTL,"
                           ":DOVKOD,:ICINSI,:CEVRAK,:CACIKLAMA,:MASKOD,:OKULKODU,:OZELKOD,:OZELKOD2,:YETKIKODU,"
                           ":ISLEMTUR,:PRJNO)"),
            {{QStringLiteral("KREFNO"), key},
             {QStringLiteral("CREFNO"), links.account},
             {QStringLiteral("BREFNO"), links.bank},
             {QStringLiteral("MSREFNO"), links.expense},
             {QStringLiteral("KASAKOD"), line.KASAKOD.trimmed().isEmpty() ? QStringLiteral("KASA") : line.KASAKOD},
             {QStringLiteral("KA"), line.kind == QLatin1String("M") ? QStringLiteral("K") : line.kind},
             {QStringLiteral("HTARIH"), line.HTARIH},
             {QStringLiteral("KODU"), line.KODU},
             {QStringLiteral("BA"), line.BA},
             {QStringLiteral("TUTAR"), line.TUTAR},
             {QStringLiteral("TUTARTL"), line.TUTARTL},
             {QStringLiteral("DOVKOD"), line.DOVKOD.isEmpty() ? session.slot<core::Formats>().DovKod1 : line.DOVKOD},
             {QStringLiteral("ICINSI"), line.ICINSI},
             {QStringLiteral("CEVRAK"), line.CEVRAK},
             {QStringLiteral("CACIKLAMA"), line.CACIKLAMA.left(DescriptionLength)},
             {QStringLiteral("MASKOD"), line.MASKOD},
             {QStringLiteral("OKULKODU"), line.OKULKODU},
             {QStringLiteral("OZELKOD"), line.OZELKOD},
             {QStringLiteral("OZELKOD2"), line.OZELKOD2},
             {QStringLiteral("YETKIKODU"), line.YETKIKODU},
             {QStringLiteral("ISLEMTUR"), line.ISLEMTUR},
             {QStringLiteral("PRJNO"), line.PRJNO}});
        if (!isStored(session, key)) {
            tx.rollback();
            return failed(session, platform::UserError(messages::CashLineNotWritten, QStringLiteral("Uyarı")));
        }
        tx.commit();
        return qint64(key);
    } catch (const platform::DbError &e) {
        // The scope has rolled back to where the caller stood.
        return failed(session, platform::UserError(messages::CashLineFailed, QStringLiteral("Hata"), e));
    }
}

} // namespace vexa::treasury
