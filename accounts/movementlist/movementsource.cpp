/*
 * Finds the form that a listed account movement came from and opens it on the right record. The
 * source letter KA and the reference numbers of the row decide the opener, the key condition and
 * the extra values. openMovementSource first looks up what the row lacks, the bank voucher or the
 * invoice kind, then lets movementSourceTarget choose without touching the database, and finally
 * calls the opener by name.
 */
#include "accounts/movementlist/movementsource.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/db/query.h"

namespace vexa::accounts {

namespace {

// The column name also serves as the bind name: keyIs("FISNO", 12) gives "FISNO = :FISNO" with 12
// bound to it.
platform::SqlCondition keyIs(const char *column, double value)
{
    const QString name = QLatin1String(column);
    return platform::SqlCondition(name + QStringLiteral(" = :") + name, {{name, value}});
}

MovementSourceTarget target(const char *opener, platform::SqlCondition csorgu, QVariantHash extras = {})
{
    MovementSourceTarget t;
    t.opener = QLatin1String(opener);
    t.csorgu = std::move(csorgu);
    t.extras = std::move(extras);
    return t;
}

/// The slip form's mode of each invoice kind: slip type and screen.
struct InvoiceMode
{
    const char *FISTURU;
    const char *cno;
    const char *cObjKod;
};

const InvoiceMode InvoiceModes[] = {
    {"Alış", "03", "0050"},
    {"Satış", "04", "0050"},
    {"İade alınan", "07", "0050"},
    {"İade verilen", "08", "0050"},
    {"Konsinye giriş", "09", "0050"},
    {"Konsinye çıkış", "10", "0050"},
    {"Gider Faturası", "16", "0053"},
    {"Gelir Faturası", "17", "0053"},
};

// Finds the slip form's mode by the exact invoice kind. A kind that is not in the table gives an
// empty target, so nothing is opened for it.
MovementSourceTarget invoiceTarget(double FISNO, const InvoiceKind &kind)
{
    for (const InvoiceMode &mode : InvoiceModes) {
        if (kind.FISTURU != QString::fromUtf8(mode.FISTURU))
            continue;
        QVariantHash extras{{QStringLiteral("cno"), QLatin1String(mode.cno)},
                            {QStringLiteral("cObjKod"), QLatin1String(mode.cObjKod)}};
        // An import purchase opens the purchase form in its import mode.
        if (kind.FISTURU == QStringLiteral("Alış") && kind.FISTURU2.trimmed() == QLatin1String("T"))
            extras.insert(QStringLiteral("cFisturu2"), QStringLiteral("T"));
        MovementSourceTarget t = target("furetimharAc", keyIs("FISNO", FISNO), extras);
        t.cActivePage = QStringLiteral("1");
        return t;
    }
    return {};
}

} // namespace

MovementSourceTarget movementSourceTarget(const MovementSourceRow &row, const std::optional<InvoiceKind> &invoice)
{
    const QString ka = row.KA.trimmed();
    if (ka == QLatin1String("E"))
        return target("cekAc", keyIs("CREFNO", row.CREFNO));
    if (ka == QLatin1String("S"))
        return target("senAc", keyIs("CREFNO", row.CREFNO));
    // The voucher test has to stand before the plain "C" case, which would otherwise catch these
    // rows too. A row with CFISNO 15 opens the voucher with that number; with CFISNO 0 it opens
    // the single movement by CREFNO.
    if (ka == QLatin1String("C") && row.CFISNO > 0)
        return target("caritopluhareketAc", keyIs("CFISNO", row.CFISNO));
    if (ka == QLatin1String("C"))
        return target("cariharAc", keyIs("CREFNO", row.CREFNO),
                      {{QStringLiteral("cObjKod"), QStringLiteral("0061")},
                       {QStringLiteral("cModul"), QStringLiteral("M_CARI_HAREKET")}});
    if (ka == QLatin1String("B") && row.BFISNO > 0)
        return target("banka_haraketfisiAc", keyIs("BFISNO", row.BFISNO));
    if (ka == QLatin1String("B"))
        return target("bnkh01Ac", keyIs("BREFNO", row.BREFNO), {{QStringLiteral("lKK"), false}});
    // The key column is REFNO, although the row carries the value as KREFNO.
    if (ka == QLatin1String("K"))
        return target("kredikAc", keyIs("REFNO", row.KREFNO));
    // An invoice needs both its slip number and its kind; if the slip was not found, the row falls
    // through to the empty target.
    if (ka == QLatin1String("F") && row.FISNO > 0 && invoice)
        return invoiceTarget(row.FISNO, *invoice);
    return {};
}

std::optional<InvoiceKind> invoiceKind(core::Session &session, double FISNO)
{
    platform::Query q(session.DBConn, QStringLiteral("SELECT FISTURU, FISTURU2 FROM STKFIS WHERE FISNO = :FISNO"));
    q.bind(QStringLiteral("FISNO"), FISNO).exec();
    if (!q.next())
        return std::nullopt;
    return InvoiceKind{q.text(QStringLiteral("FISTURU")), q.text(QStringLiteral("FISTURU2"))};
}

double bankVoucherOf(core::Session &session, double brefno)
{
    // A movement without a bank reference has no voucher to look up, so the query is skipped.
    if (brefno <= 0)
        return 0;
    return session.DBConn
        .scalar(QStringLiteral("SELECT COALESCE(MAX(BFISNO), 0) FROM BANKAH WHERE BREFNO = :BREFNO"),
                {{QStringLiteral("BREFNO"), brefno}})
        .toDouble();
}

void openMovementSource(core::Session &session, const MovementSourceRow &listed, QObject *sender)
{
    // Works on a copy, because the voucher number may be filled in while the listed row is const.
    MovementSourceRow row = listed;
    // A bank row with BFISNO 0 and BREFNO 52 is looked up first. If voucher 7 is found, the
    // voucher form opens on BFISNO 7; if the result is 0, the single bank movement opens on BREFNO
    // 52.
    if (row.KA.trimmed() == QLatin1String("B") && row.BFISNO <= 0)
        row.BFISNO = bankVoucherOf(session, row.BREFNO);
    const bool invoice = row.KA.trimmed() == QLatin1String("F") && row.FISNO > 0;
    // The invoice kind is queried only for "F" rows with a slip number; other rows pass nullopt.
    const MovementSourceTarget t = movementSourceTarget(row, invoice ? invoiceKind(session, row.FISNO) : std::nullopt);
    if (t.opensNothing())
        return;
    const core::OpenerCall call{.session = session,
                                .lsorgu = t.lsorgu,
                                .lyeni = t.lyeni,
                                .csorgu = t.csorgu,
                                .cActivePage = t.cActivePage,
                                .sender = sender,
                                .extras = t.extras};
    session.registry().part<core::FormOpeners>().open(t.opener, call);
}

} // namespace vexa::accounts
