#include "core/rights/rights.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/query.h"

#include <QHash>

namespace vexa::core {

using platform::Query;
using platform::SqlCondition;

namespace {

bool isExempt(const Session &session, const QString &modul)
{
    return isAdministrator(session) || modul == QLatin1String("M_99");
}

bool refuse(Notify notify, const QString &text)
{
    if (notify == Notify::Show)
        UyariGoster(text);
    return false;
}

bool hasRow(Session &session, const QString &table, const SqlCondition &condition)
{
    return session.DBConn.scalar(QLatin1String("SELECT COUNT(*) FROM ") + table + condition.where(), condition.params())
               .toInt()
        > 0;
}

SqlCondition ownRows(const Session &session)
{
    return SqlCondition::equals(QStringLiteral("KNO"), session.KullaniciKodu);
}

/// A row of `table` for the current user and `code` in `column`.
bool userHolds(Session &session, const QString &table, const QString &column, const QString &code)
{
    return hasRow(session, table, ownRows(session) && SqlCondition::equals(column, code));
}

/// Rows without a code in `column`, or with one the user holds in `table`.
/// ISNULL keeps the column's Turkish comparison on both servers.
SqlCondition codeFilter(const Session &session, const QString &alias, const QString &column, const QString &table,
                        const QString &heldColumn)
{
    if (isAdministrator(session))
        return {};
    const QString prefix = alias.trimmed();
    const QString qualified = prefix.isEmpty() ? column : prefix + QLatin1Char('.') + column;
    SqlCondition::checkIdentifier(qualified);
    const SqlCondition own = ownRows(session);
    return SqlCondition(QStringLiteral("((ISNULL(%1,'') = '') OR (ISNULL(%1,'') IN (SELECT %2 FROM %3 WHERE %4)))")
                            .arg(qualified, heldColumn, table, own.sql()),
                        own.params());
}

bool stockCodeCheck(Session &session, bool checked, const QString &table, const QString &column,
                    const QString &code, Notify notify)
{
    if (!checked || code.trimmed().isEmpty() || isAdministrator(session))
        return true;
    if (userHolds(session, table, column, code))
        return true;
    return refuse(notify, code + QStringLiteral(" için yetkiniz yoktur"));
}

CodeLookup lookup(const Session &session, const QString &allTable, const QString &allColumn, const SqlCondition &allFilter,
                  const QString &userTable, const QString &userColumn)
{
    if (isAdministrator(session))
        return {allTable, allFilter, allColumn, allColumn};
    return {userTable, ownRows(session), userColumn, userColumn};
}

} // namespace

bool isAdministrator(const Session &session)
{
    return session.KullaniciKodu == AdministratorUser;
}

bool MenuYetkisi(Session &session, const QString &modul, Notify notify)
{
    if (isExempt(session, modul))
        return true;
    Query q(session.DBConn, QStringLiteral("SELECT MENU_DEFINE FROM YETKI_FUNC WHERE KNO = :KNO AND MENU_DEFINE = :MODUL"));
    q.bind(QStringLiteral("KNO"), session.KullaniciKodu).bind(QStringLiteral("MODUL"), modul).exec();
    return q.next() || refuse(notify, QStringLiteral("Bu bölüm için yetkiniz yok"));
}

bool IslemYetkisi(Session &session, const QString &modul, const QString &islem, Notify notify)
{
    if (isExempt(session, modul))
        return true;
    Query q(session.DBConn, QStringLiteral("SELECT MODUL FROM YETKIH_FUNC WHERE KNO = :KNO AND MODUL = :MODUL\n"
                                           "AND YETKIKODU = :YETKIKODU"));
    q.bind(QStringLiteral("KNO"), session.KullaniciKodu)
        .bind(QStringLiteral("MODUL"), modul)
        .bind(QStringLiteral("YETKIKODU"), islem)
        .exec();
    return q.next() || refuse(notify, QStringLiteral("Bu bölüm için yetkiniz yok"));
}

bool IslemYetkisiKayit(Session &session, const QString &modul, const QString &islem, Notify notify,
                       const platform::Dataset &, const QString &, const QString &)
{
    return IslemYetkisi(session, modul, islem, notify);
}

SqlCondition YetkiKoduFiltre(const Session &session, const QString &alias)
{
    return codeFilter(session, alias, QStringLiteral("YETKIKODU"), QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"));
}

SqlCondition KasaKoduFiltre(const Session &session, const QString &alias)
{
    return codeFilter(session, alias, QStringLiteral("KASAKOD"), QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"));
}

bool YetkiKoduKontrol(Session &session, const QString &code, Notify notify)
{
    if (code.trimmed().isEmpty())
        return true;
    if (isAdministrator(session)) {
        const SqlCondition listed = SqlCondition::equals(QStringLiteral("FALAN"), QStringLiteral("YETKIKODU"))
            && SqlCondition::equals(QStringLiteral("OKOD"), code);
        return hasRow(session, QStringLiteral("OKOD"), listed) || refuse(notify, QStringLiteral("Yetki kodu bulunamadı"));
    }
    return userHolds(session, QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"), code)
        || refuse(notify, QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur"));
}

bool KasaKoduKontrol(Session &session, const QString &code, Notify notify)
{
    if (code.trimmed().isEmpty())
        return true;
    if (isAdministrator(session))
        return hasRow(session, QStringLiteral("KASAM"), SqlCondition::equals(QStringLiteral("KASAKOD"), code))
            || refuse(notify, QStringLiteral("Kasa kodu bulunamadı"));
    return userHolds(session, QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"), code)
        || refuse(notify, QStringLiteral("Bu kasa kodu için yetkiniz yoktur"));
}

bool DepoKoduKontrol(Session &session, const QString &code, Notify notify)
{
    return stockCodeCheck(session, session.slot<StockRightSwitches>().StkDepoKnt, QStringLiteral("KULLANHD"), QStringLiteral("DEPOKOD"), code, notify);
}

bool RafKoduKontrol(Session &session, const QString &code, Notify notify)
{
    return stockCodeCheck(session, session.slot<StockRightSwitches>().StkRafKnt, QStringLiteral("KULLANHR"), QStringLiteral("RAFKODU"), code, notify);
}

CodeLookup YetkiKoduLookupAyarla(const Session &session)
{
    return lookup(session, QStringLiteral("OKOD"), QStringLiteral("OKOD"),
                  SqlCondition::equals(QStringLiteral("FALAN"), QStringLiteral("YETKIKODU")), QStringLiteral("KULLANH"),
                  QStringLiteral("YETKIKODU"));
}

CodeLookup KasaKoduLookupAyarla(const Session &session)
{
    return lookup(session, QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), {}, QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"));
}

CodeLookup DepoKoduLookupAyarla(const Session &session)
{
    return lookup(session, QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), {}, QStringLiteral("KULLANHD"), QStringLiteral("DEPOKOD"));
}

CodeLookup RafKoduLookupAyarla(const Session &session)
{
    return lookup(session, QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), {}, QStringLiteral("KULLANHR"), QStringLiteral("RAFKODU"));
}

QString FisTuruYetkiKodu(const QString &fisTuru)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("Alış"), QStringLiteral("M_FAT_ALIS")},
        {QStringLiteral("Satış"), QStringLiteral("M_FAT_SATIS")},
        {QStringLiteral("Üretim işlem"), QStringLiteral("M_URETIM_FISLERI")},
        {QStringLiteral("İç sarf"), QStringLiteral("M_MALZEME_SARF_FISI")},
        {QStringLiteral("İade alınan"), QStringLiteral("M_FAT_IADEAL")},
        {QStringLiteral("İade verilen"), QStringLiteral("M_FAT_IADEVER")},
        {QStringLiteral("Konsinye giriş"), QStringLiteral("M_FAT_KONSGIR")},
        {QStringLiteral("Konsinye çıkış"), QStringLiteral("M_KONSCIK")},
        {QStringLiteral("Sayım"), QStringLiteral("M_SAYIM_FISLERI")},
        {QStringLiteral("Depo Transfer"), QStringLiteral("M_DEPO_TRANSFER")},
        {QStringLiteral("Raf Transfer"), QStringLiteral("M_RAF_TRANSFER")},
        {QStringLiteral("Gider Faturası"), QStringLiteral("M_FAT_GIDER")},
        {QStringLiteral("Gelir Faturası"), QStringLiteral("M_FAT_GELIR")},
        {QStringLiteral("Montaj Fişi"), QStringLiteral("M_STOK_MON1")},
        {QStringLiteral("Demontaj Fişi"), QStringLiteral("M_STOK_MON2")},
    };
    return codes.value(fisTuru);
}

} // namespace vexa::core
