// The movement entered by hand (source "C"): the checks of its save and
// delete, and what it writes beside its own row.

#include "accounts/movements/accountmovements.h"

#include "accounts/movements/movementrow.h"
#include "core/cash/cashlines.h"
#include "core/checks/codechecks.h"
#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"

#include <cmath>

namespace vexa::accounts {

using platform::Query;

namespace {

constexpr qsizetype CounterDescriptionLength = 255;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool mustExist(core::Session &session, const QString &table, const QString &column, const QString &code)
{
    return core::KodKontrol(session, table, column, {}, QString(), nullptr, core::CodeCheck::MustExist, code)
        != core::CodeCheckResult::Missing;
}

bool isLocalCurrency(core::Session &session, const QString &code)
{
    return code.trimmed().compare(session.slot<core::Formats>().DovKod1.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<AccountMovement> AccountMovements::countersOf(double crefno)
{
    QList<AccountMovement> rows;
    if (crefno <= 0)
        return rows;
    Query q(m_session.DBConn, QStringLiteral("SELECT ") + AccountMovement::columnList()
                                  + QStringLiteral(" FROM CARIHAR WHERE KHREFNO=:CREFNO AND CREFNO>:CREFNO AND KA='C'"));
    q.bind(QStringLiteral("CREFNO"), crefno).exec();
    while (q.next())
        rows.append(AccountMovement::fromQuery(q));
    return rows;
}

void AccountMovements::deleteCounters(double crefno)
{
    if (crefno <= 0)
        return;
    // Every counter row pointing back at the movement, so that no save ever
    // leaves two, whatever KHREFNO the caller's copy of the movement held.
    m_session.DBConn.exec(QStringLiteral("DELETE FROM CARIHAR WHERE KHREFNO=:CREFNO AND CREFNO>:CREFNO AND KA='C'"),
                          {{QStringLiteral("CREFNO"), crefno}});
}

bool AccountMovements::checkEntry(AccountMovement &m)
{
    const AccountMovement stored = m.CREFNO > 0 ? load(m.CREFNO) : AccountMovement();
    const AccountMovement &current = stored.CREFNO != 0 ? stored : m;

    if (!core::DonemKontrol(m_session, m.HTARIH))
        return false;
    if (!core::YetkiKoduKontrol(m_session, m.YETKIKODU, core::Notify::Show))
        return false;
    if (m.ICINSI != QLatin1String("N") && m.ICINSI != QLatin1String("F") && m.ICINSI != QLatin1String("D"))
        return refuse(QStringLiteral("İşlem cinsine \"N\", \"F\" veya \"D\" giriniz"));
    if (m.KA != QLatin1String("C") || current.KA != QLatin1String("C"))
        return refuse(QStringLiteral("Kaynak farklı"));
    if (m.CFISNO > 0 || current.CFISNO > 0)
        return refuse(QStringLiteral("Kaynak farklı (Cari Hareket Fişi)"));
    if (current.isCounter())
        return refuse(counterRowMessage());

    // An amount that shows as 0 is none; a NaN is refused below by its own message.
    const auto none = [decimals = m_session.slot<core::Formats>().CarDec](double amount) {
        return !std::isnan(amount) && core::roundedSign(decimals, amount) == 0;
    };
    if (isBlank(m.KODU) || isBlank(m.DOVKOD) || none(m.TUTAR) || none(m.TUTARTL))
        return refuse(QStringLiteral("Eksik bilgi girdiniz"));
    m.BA = m.BA.trimmed();
    if (m.BA != QLatin1String("B") && m.BA != QLatin1String("A"))
        return refuse(QStringLiteral("Borç/Alacak hanesine \"B\" veya \"A\" giriniz"));
    if (!mustExist(m_session, QStringLiteral("KART"), QStringLiteral("KODU"), m.KODU))
        return false;
    if (isLocalCurrency(m_session, m.DOVKOD))
        m.TUTARTL = m.TUTAR;
    if (const QString refusal = amountRefusal(m); !refusal.isEmpty())
        return refuse(refusal);
    if (m.isTransfer()) {
        if (isBlank(m.KHKODU))
            return refuse(QStringLiteral("Karşı hesap kodu giriniz"));
        if (m.KHKODU.trimmed() == m.KODU.trimmed())
            return refuse(QStringLiteral("Karşı hesap kodunu farklı giriniz"));
        // The counter row is a movement of that account: it must exist as the account does.
        if (!mustExist(m_session, QStringLiteral("KART"), QStringLiteral("KODU"), m.KHKODU))
            return false;
    } else if (!isBlank(m.KHKODU)) {
        return refuse(QStringLiteral("Karşı hesap kodunu siliniz"));
    }
    if (!isBlank(m.MASKOD)) {
        if (m.ICINSI != QLatin1String("D") && m.BA == QLatin1String("B")) {
            if (!mustExist(m_session, QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), m.MASKOD)
                || !core::MasrafKoduKontrol(m_session, m.MASKOD))
                return false;
        } else {
            m.MASKOD.clear();
        }
    }
    if (!core::ProjeNoKontrol(m_session, m.PRJNO))
        return false;
    if (m.isCash()) {
        if (isBlank(m.KASAKOD))
            return refuse(QStringLiteral("Kasa kodu giriniz"));
        if (!core::KasaKoduKontrol(m_session, m.KASAKOD, core::Notify::Show))
            return false;
    } else {
        m.KASAKOD.clear();
    }
    if (!core::MuhasebeFisKontrol(m_session, m.MHFISNO))
        return false;
    // The counter row of a transfer goes or is rewritten with it.
    for (const AccountMovement &counter : countersOf(m.CREFNO))
        if (!core::DonemKontrol(m_session, counter.HTARIH) || !core::MuhasebeFisKontrol(m_session, counter.MHFISNO))
            return false;
    if (!isBlank(m.MUHKODU)
        && (!mustExist(m_session, QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), m.MUHKODU)
            || !core::HesapKoduKontrol(m_session, m.MUHKODU, core::Notify::Show)))
        return false;
    if (!isBlank(m.MASMERKOD) && !mustExist(m_session, QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), m.MASMERKOD))
        return false;
    return true;
}

void AccountMovements::checkEntryNumber(const AccountMovement &m)
{
    platform::SqlCondition narrowing = platform::SqlCondition::equals(QStringLiteral("KA"), m.KA);
    // The movement's own counter rows carry its number; the save rewrites them.
    if (m.CREFNO > 0)
        narrowing = narrowing
                    && !platform::SqlCondition(QStringLiteral("COALESCE(KHREFNO, 0) = :KARSIREFNO AND CREFNO > :KARSIREFNO"),
                                               {{QStringLiteral("KARSIREFNO"), m.CREFNO}});
    core::checkDocumentNumberFree(m_session.DBConn, QStringLiteral("CARIHAR"), QStringLiteral("CEVRAK"), m.CEVRAK,
                                  {QStringLiteral("CREFNO")}, narrowing, {m.CREFNO});
}

double AccountMovements::writeCounter(const AccountMovement &m)
{
    try {
        deleteCounters(m.CREFNO);
        AccountMovement counter;
        counter.CREFNO = core::NoAl(m_session, QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"));
        counter.KHREFNO = m.CREFNO;
        counter.HTARIH = m.HTARIH;
        counter.KODU = m.KHKODU;
        counter.KHKODU = m.KODU;
        counter.BA = m.BA == QLatin1String("B") ? QStringLiteral("A") : QStringLiteral("B");
        counter.TUTAR = m.TUTAR;
        counter.TUTARTL = m.TUTARTL;
        counter.DOVKOD = isBlank(m.DOVKOD) ? m_session.slot<core::Formats>().DovKod1 : m.DOVKOD;
        counter.ICINSI = m.ICINSI;
        counter.CEVRAK = m.CEVRAK;
        counter.CACIKLAMA = QString(m.KODU.trimmed() + QLatin1Char(' ') + m.CACIKLAMA).left(CounterDescriptionLength);
        counter.CVADE = m.CVADE.isValid() ? m.CVADE : m.HTARIH;
        counter.KA = QStringLiteral("C");
        counter.OZELKOD = m.OZELKOD;
        counter.OZELKOD2 = m.OZELKOD2;
        counter.PRJNO = m.PRJNO;
        insertRow(counter);
        if (load(counter.CREFNO).CREFNO == 0)
            throw platform::UserError(QStringLiteral("Karşı hareket kaydı yapılamadı"));
        return counter.CREFNO;
    } catch (const platform::DbError &) {
        throw platform::UserError(QStringLiteral("Karşı hareket kaydında hata oluştu"), QStringLiteral("Hata"));
    }
}

void AccountMovements::writeEntryLinks(AccountMovement &m)
{
    if (m.isCash())
        writeCashLine(m);
    else
        core::KasaHarSil(m_session, QStringLiteral("C"), m.CREFNO);
    if (m.isTransfer()) {
        m.KHREFNO = writeCounter(m);
    } else {
        deleteCounters(m.CREFNO);
        m.KHREFNO = 0;
    }
    m.AKTAR2.clear();
    m_session.DBConn.exec(QStringLiteral("UPDATE CARIHAR SET KHREFNO=:KHREFNO, AKTAR2=:AKTAR2 WHERE CREFNO=:CREFNO"),
                          {{QStringLiteral("KHREFNO"), m.KHREFNO},
                           {QStringLiteral("AKTAR2"), m.AKTAR2},
                           {QStringLiteral("CREFNO"), m.CREFNO}});
}

bool AccountMovements::checkErase(const AccountMovement &m)
{
    const AccountMovement stored = load(m.CREFNO);
    const AccountMovement &current = stored.CREFNO != 0 ? stored : m;
    if (current.KA != QLatin1String("C"))
        return refuse(QStringLiteral("Kaynak farklı!"));
    if (current.CFISNO > 0)
        return refuse(QStringLiteral("Kaynak farklı (Cari Hareket Fişi)"));
    if (current.isCounter())
        return refuse(counterRowMessage());
    if (!core::DonemKontrol(m_session, current.HTARIH) || !core::MuhasebeFisKontrol(m_session, current.MHFISNO))
        return false;
    for (const AccountMovement &counter : countersOf(current.CREFNO))
        if (!core::DonemKontrol(m_session, counter.HTARIH) || !core::MuhasebeFisKontrol(m_session, counter.MHFISNO))
            return false;
    return true;
}

void AccountMovements::eraseEntryLinks(const AccountMovement &m)
{
    core::KasaHarSil(m_session, QStringLiteral("C"), m.CREFNO);
    deleteCounters(m.CREFNO);
    // The values as the movement's fields show them: "Tutar: 1.500,00".
    const core::TableDictionary carihar = core::TableDictionary::read(m_session.DBConn, QStringLiteral("CARIHAR"));
    const auto shown = [&](const char *column, const QVariant &value) {
        return core::displayedValue(m_session, carihar, QLatin1String(column), value);
    };
    core::LogBilgiYaz(m_session, QStringLiteral("CARIHAR"), QStringLiteral("D"),
                      QStringLiteral("OLDCREFNO=") + platform::fieldvalue::text(m.CREFNO, platform::FieldType::Float),
                      QString(),
                      QStringLiteral("Kodu: ") + shown("KODU", m.KODU) + QStringLiteral(",Tarih: ") + shown("HTARIH", m.HTARIH)
                          + QStringLiteral(",Tutar: ") + shown("TUTAR", m.TUTAR));
}

} // namespace vexa::accounts
