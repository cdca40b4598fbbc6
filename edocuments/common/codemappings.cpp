/*
 * Translates units and stock codes between the firm's own values and those of e-documents, by
 * single lookups in the database. Most lookups run through `firstText`, and the three stock code
 * lookups reach it through `mappedCode`, which differs only in the column searched and the column
 * returned. `EslenmeyenBirim` works the other way round and looks for a unit that has no mapping.
 */
#include "edocuments/common/codemappings.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/logicerror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The first row's first column of `sql`; empty without a row.
QString firstText(core::Session &session, const QString &sql, const platform::SqlParams &params)
{
    // Only one row is read, so the caller's ORDER BY decides which match wins. A null value and a
    // missing row both come back as empty text.
    platform::Query q(session.DBConn, sql);
    q.exec(params);
    return q.next() ? q.value(0).toString() : QString();
}

/// A line of the mappings of account `account` whose `column` is `value`:
/// its `result`.
QString mappedCode(core::Session &session, const QString &result, const QString &column, const QString &account,
                   const QString &value)
{
    // `result` and `column` are joined into the SQL text, so they must be fixed column names; only
    // the account and the value are bound.
    return firstText(session,
                     u"SELECT H."_s + result + u" FROM STOKDEFH H INNER JOIN STOKDEFM M ON M.FISNO = H.FISNO "
                                               "WHERE M.KODU = :KODU AND H."_s
                         + column + u" = :VALUE ORDER BY H.REFNO"_s,
                     {{u"KODU"_s, account}, {u"VALUE"_s, value}});
}

} // namespace

QString BirimKodu(core::Session &session, const QString &birim)
{
    return firstText(session, u"SELECT BIRIMEF FROM STOKBIRIMEF WHERE BIRIM = :BIRIM ORDER BY BIRIM"_s,
                     {{u"BIRIM"_s, birim}});
}

std::optional<QString> EslenmeyenBirim(core::Session &session, double fisno, const QString &lineKey)
{
    // The key's name becomes part of the SQL, so anything but the two known columns is refused.
    if (lineKey != u"FISNO"_s && lineKey != u"IFISNO"_s)
        throw platform::LogicError(u"EslenmeyenBirim: "_s + lineKey);
    platform::Query q(session.DBConn,
                      u"SELECT H.BIRIM FROM STOKHAR H WHERE H."_s + lineKey
                          + u" = :FISNO AND NOT EXISTS (SELECT 1 FROM STOKBIRIMEF B WHERE B.BIRIM = H.BIRIM) ORDER BY H.SIRANO, H.REFNO"_s);
    q.exec({{u"FISNO"_s, fisno}});
    if (!q.next())
        return std::nullopt;
    // A null unit equals no BIRIM and is therefore reported, as empty text; callers must test
    // whether there is a value, not whether it is empty.
    return q.value(0).toString();
}

QString BirimGeri(core::Session &session, const QString &unitCode)
{
    return firstText(session, u"SELECT BIRIM FROM STOKBIRIMEF WHERE BIRIMEF = :BIRIMEF ORDER BY BIRIM"_s,
                     {{u"BIRIMEF"_s, unitCode}});
}

QString AliciStokKod(core::Session &session, const QString &cAKodu, const QString &cAStokKod)
{
    return mappedCode(session, u"STOKKODK"_s, u"STOKKOD"_s, cAKodu, cAStokKod);
}

QString SaticiStokKod(core::Session &session, const QString &cAKodu, const QString &cAStokKod)
{
    return mappedCode(session, u"STOKKOD"_s, u"STOKKODK"_s, cAKodu, cAStokKod);
}

QString SaticiStokKod2(core::Session &session, const QString &cAKodu, const QString &cKAciklama)
{
    return mappedCode(session, u"STOKKOD"_s, u"KACIKLAMA"_s, cAKodu, cKAciklama);
}

} // namespace vexa::edocuments
