#include "quotations/save/quotationgates.h"

#include "quotations/quotationsmessages.h"
#include "quotations/quotationsparameters.h"

#include "core/connection/connection.h"
#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "core/users/personnel.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

bool isApproved(const QString &onayKodu)
{
    return core::TurkceBuyukHarf(onayKodu.trimmed()) == core::TurkceBuyukHarf(messages::Approved);
}

bool isApproved(const platform::Dataset &header)
{
    return isApproved(header.fieldByName(u"ONAYKODU"_s).asString());
}

bool isClosed(const QString &kapali)
{
    return kapali.trimmed() == QLatin1String("E");
}

bool isClosed(const platform::Dataset &header)
{
    return isClosed(header.fieldByName(u"KAPALI"_s).asString());
}

ApprovalState storedApprovalState(core::Session &session, const platform::Dataset &header)
{
    ApprovalState state{header.fieldByName(u"ONAYKODU"_s).asString(), header.fieldByName(u"KAPALI"_s).asString()};
    if (header.state() == platform::Dataset::State::Insert)
        return state;
    platform::Query stored(session.DBConn, u"SELECT ONAYKODU, KAPALI FROM TEKLIF WHERE FISNO = :FISNO"_s);
    stored.exec({{u"FISNO"_s, header.fieldByName(u"FISNO"_s).value()}});
    if (stored.next())
        state = {stored.text(u"ONAYKODU"_s), stored.text(u"KAPALI"_s)};
    stored.finish();
    return state;
}

bool onay_kont(const platform::Dataset &header)
{
    if (isApproved(header))
        return true;
    core::UyariGoster(messages::NotApproved);
    return false;
}

bool onay_kont2(core::Session &session, const platform::Dataset &header)
{
    if (!parameters::ApprovalWorkflow.read(session) || !isApproved(storedApprovalState(session, header).onayKodu))
        return true;
    core::UyariGoster(messages::AlreadyApproved);
    return false;
}

void warnIfClosed(core::Session &session, const platform::Dataset &header)
{
    if (parameters::ApprovalWorkflow.read(session) && isClosed(header))
        core::UyariGoster(messages::ClosedWarning);
}

QString approvalKey(double fisno)
{
    return u"FISNO="_s + QString::number(fisno, 'f', 0);
}

bool mayApprove(core::Session &session, const platform::Dataset &header)
{
    if (!parameters::ApprovalWorkflow.read(session) || isClosed(header) || isApproved(header))
        return false;
    platform::Query latest(session.DBConn, u"SELECT ONAYKOD, PKODU FROM KAYITONAY WHERE DOSYA = 'TEKLIF' "
                                           "AND XWHERE = :XWHERE ORDER BY REFNO DESC LIMIT 1"_s);
    latest.exec({{u"XWHERE"_s, approvalKey(header.fieldByName(u"FISNO"_s).asFloat())}});
    if (!latest.next())
        return false;
    const QString step = latest.text(u"ONAYKOD"_s).trimmed();
    const QString addressee = latest.text(u"PKODU"_s).trimmed();
    latest.finish();
    const QString personnel = core::PersKoduAl(session).trimmed();
    if (step == QLatin1String("-"))
        return !personnel.isEmpty() && addressee == personnel;
    return step == QLatin1String("FB") && !personnel.isEmpty()
           && core::DegerAl(session, u"PERS"_s, u"FINANSELEMAN"_s, platform::SqlCondition::equals(u"PKODU"_s, personnel))
                      .trimmed()
                  == QLatin1String("E");
}

void writeCreationRows(core::Session &session, double fisno, const QString &personnel)
{
    const QDateTime now = core::SunucuZamani(session);
    platform::Query insert(session.DBConn, u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, TARIH, PKODU, ONAYKOD, "
                                           "ACIKLAMA) VALUES (:REFNO, :ONCEKIREFNO, 'TEKLIF', :XWHERE, :TARIH, :PKODU, "
                                           ":ONAYKOD, '')"_s);
    double previous = 0;
    for (const char *step : {"Y", "-"}) {
        const double refno = core::NoAl(session, u"KAYITONAYNO"_s, u"KAYITONAY"_s, u"REFNO"_s);
        insert.exec({{u"REFNO"_s, refno},
                     {u"ONCEKIREFNO"_s, previous},
                     {u"XWHERE"_s, approvalKey(fisno)},
                     {u"TARIH"_s, now},
                     {u"PKODU"_s, personnel},
                     {u"ONAYKOD"_s, QString::fromLatin1(step)}});
        previous = refno;
    }
}

} // namespace vexa::quotations
