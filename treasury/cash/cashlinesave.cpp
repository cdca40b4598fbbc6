/*
 * Gives new cash lines their starting values and decides whether a line entered by hand may be
 * saved or deleted. A line starts in newCashLine, is edited by the user and then passes
 * checkCashLineSave, which sets its direction before testing that the required values are there. A
 * refusal throws, so no step after it runs.
 */
#include "treasury/cash/cashlinesave.h"

#include "core/checks/codechecks.h"
#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/checks/treasurychecks.h"
#include "treasury/rowvalues.h"
#include "treasury/treasurymessages.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

QString firstCode(core::Session &session, const QString &sql, const platform::SqlParams &params = {})
{
    return session.DBConn.scalar(sql, params).toString();
}

// KasaHarEkle stores "C" in KA for an account movement and "B" for a bank movement; such lines are
// refused here.
void refuseUnlessOwnSource(core::Session &session, const platform::Dataset &line)
{
    if (trimmedText(line, u"KA") != u"K"_s)
        core::refuse(session, messages::OtherSource, messages::WarningCaption);
}

} // namespace

QString firstCashDesk(core::Session &session)
{
    // The tables match those KasaKoduKontrol checks against, so the desk offered here is one the
    // save accepts. "First" is the lowest code in sort order.
    if (session.KullaniciKodu == core::AdministratorUser)
        return firstCode(session, u"SELECT KASAKOD FROM KASAM ORDER BY KASAKOD LIMIT 1"_s);
    return firstCode(session, u"SELECT KASAKOD FROM KULLANHK WHERE KNO = :KNO ORDER BY KASAKOD LIMIT 1"_s,
                     {{u"KNO"_s, session.KullaniciKodu}});
}

QString defaultRightCode(core::Session &session)
{
    if (!core::parameters::CardTakesUserRightCode.read(session))
        return {};
    return firstCode(session, u"SELECT YETKIKODU FROM KULLANH WHERE KNO = :KNO ORDER BY YETKIKODU LIMIT 1"_s,
                     {{u"KNO"_s, session.KullaniciKodu}});
}

// Looks the code up in two fixed lists: "04" gives "A", "05" gives "B", "56" gives an empty
// string. KasaVirman writes the pairs "02"/"B" and "01"/"A" by itself, so a change here must be
// made there too.
QString cashDirection(const QString &movementCode)
{
    static const QStringList incoming{u"01"_s, u"04"_s, u"06"_s, u"08"_s};
    static const QStringList outgoing{u"02"_s, u"03"_s, u"05"_s, u"07"_s};
    if (incoming.contains(movementCode))
        return u"A"_s;
    if (outgoing.contains(movementCode))
        return u"B"_s;
    return {};
}

// BA stays unset because the save derives it from ISLEMTUR. The starting values alone do not pass
// checkCashLineSave: it refuses amounts of 0 and wants an expense code for "02".
void newCashLine(core::Session &session, platform::Dataset &line)
{
    const auto set = [&line](const char16_t *column, const QVariant &value) {
        line.fieldByName(QString::fromUtf16(column)).setValue(value);
    };
    set(u"KREFNO", core::NoAl(session, u"KREFNO"_s, u"KASAH"_s, u"KREFNO"_s));
    set(u"DOVKOD", session.slot<core::Formats>().DovKod1);
    set(u"HTARIH", platform::civilDateTime(session.Bugun));
    set(u"KA", u"K"_s);
    set(u"TUTAR", 0.0);
    set(u"TUTARTL", 0.0);
    set(u"ISLEMTUR", u"02"_s);
    set(u"ICINSI", u"N"_s);
    if (const QString code = defaultRightCode(session); !code.isEmpty())
        set(u"YETKIKODU", code);
    set(u"KASAKOD", firstCashDesk(session));
}

void checkCashLineSave(core::Session &session, platform::Dataset &line, QObject *sender)
{
    refuseUnlessOwnSource(session, line);
    core::abortUnless(core::DonemKontrol(session, line.fieldByName(u"HTARIH"_s).asDateTime()));
    core::abortUnless(core::YetkiKoduKontrol(session, trimmedText(line, u"YETKIKODU"), core::Notify::Show));
    core::abortUnless(KasaKoduKontrol(session, trimmedText(line, u"KASAKOD"), core::Notify::Show));
    const QString movement = trimmedText(line, u"ISLEMTUR");
    // Set before the test for empty values, so BA need not be typed: "02" fills in "B". With a
    // code outside the lists the line must bring its own BA.
    if (const QString direction = cashDirection(movement); !direction.isEmpty())
        line.fieldByName(u"BA"_s).setValue(direction);
    if (movement == u"56"_s)
        core::refuse(session, messages::PortfolioCollection, messages::WarningCaption);
    for (const char16_t *column : {u"KASAKOD", u"DOVKOD", u"ISLEMTUR", u"ICINSI", u"KA", u"BA"})
        if (trimmedText(line, column).isEmpty())
            core::refuse(session, messages::MissingInformation);
    if (numberOf(line, u"TUTAR") == 0 || numberOf(line, u"TUTARTL") == 0 || line.fieldByName(u"HTARIH"_s).isNull())
        core::refuse(session, messages::MissingInformation);
    const QString expense = trimmedText(line, u"MASKOD");
    if (movement != u"02"_s && !expense.isEmpty())
        core::refuse(session, messages::NoExpenseCodeHere);
    if (movement == u"02"_s && expense.isEmpty())
        core::refuse(session, messages::ExpenseCodeRequired);
    // Past the two tests above, the code is filled exactly when the movement is "02".
    core::requireCode(session, u"KASAMASRAF"_s, u"MASKOD"_s, expense, {}, {}, sender);
    core::abortUnless(MasrafKoduKontrol(session, expense));
    core::abortUnless(core::ProjeNoKontrol(session, numberOf(line, u"PRJNO")));
    // Done last, so a refused save leaves the mark as it was.
    line.fieldByName(u"AKTAR2"_s).clear();
}

void checkCashLineDelete(core::Session &session, const platform::Dataset &line)
{
    refuseUnlessOwnSource(session, line);
    const QDateTime date = line.fieldByName(u"HTARIH"_s).asDateTime();
    core::abortUnless(core::DonemKontrol(session, date));
    // Written after both checks, so a line they refuse leaves no log row, and while the line still
    // holds the values to log. Key 120 gives "OLDKREFNO=120".
    core::LogBilgiYaz(session, u"KASAH"_s, u"D"_s, u"OLDKREFNO="_s + line.fieldByName(u"KREFNO"_s).asString(), {},
                      u"Kasa Kod: "_s + trimmedText(line, u"KASAKOD") + u",Müş.Kod: "_s + trimmedText(line, u"KODU") + u",Tarih: "_s
                          + line.fieldByName(u"HTARIH"_s).asString() + u",Tutar: "_s
                          + line.fieldByName(u"TUTAR"_s).asString());
}

} // namespace vexa::treasury
