/*
 * Reads firm parameters from PARL and reads, writes and deletes per-user ones in PARL2. PARL reads
 * through a session go by way of a cache in a session slot, which is used only while at least one
 * ParameterHold lives; reads on a bare database and PARL2 access skip it. The raw value then
 * passes through parameterText or parameterInt, which turn it into text or a whole number.
 */
#include "core/parameters/parameters.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QHash>


namespace vexa::core {

using platform::Query;

namespace {

const QString Parl2Select = QStringLiteral("SELECT PARGRP,PARKOD,PARDATA FROM PARL2\n"
                                           "WHERE KNO = :KNO\n"
                                           "and upper(PARGRP) = upper(:PARGRP)\n"
                                           "and upper(PARKOD) = upper(:PARKOD)");

/// PARDATA of the first row, or nothing without rows.
std::optional<QVariant> firstParData(Query &q)
{
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("PARDATA"));
}

QVariant orEmptyText(const std::optional<QVariant> &value)
{
    // A missing row becomes empty text, while a row that exists passes on its value as it is, NULL
    // included.
    return value ? *value : QVariant(QStringLiteral(""));
}

} // namespace

/// The values a ParameterHold keeps, by the key as it was asked for (the
/// table matches keys by Turkish rules, which a fold here would not).
struct HeldParameters
{
    int holds = 0;
    QHash<QString, QVariant> values;
};

ParameterHold::ParameterHold(Session &session)
    : m_session(session)
{
    // Holds are counted so that they can nest. With two alive, the end of the inner one takes the
    // count from 2 to 1 and keeps the values; the outer one brings it to 0 and clears them.
    ++m_session.slot<HeldParameters>().holds;
}

ParameterHold::~ParameterHold()
{
    HeldParameters &held = m_session.slot<HeldParameters>();
    if (--held.holds == 0)
        held.values.clear();
}

QVariant ParlOku(Session &session, const QString &key)
{
    HeldParameters &held = session.slot<HeldParameters>();
    // Without a hold each call queries the table, so a changed parameter is seen at once. Under a
    // hold, the first value read for a key stays in force until the last hold ends.
    if (held.holds == 0)
        return ParlOku(session.DBConn, key);
    if (const auto found = held.values.constFind(key); found != held.values.cend())
        return *found;
    // The empty text of a missing row is kept too, so an absent key is also queried just once per
    // hold.
    return held.values.insert(key, ParlOku(session.DBConn, key)).value();
}

QVariant ParlOku(platform::Database &db, const QString &key)
{
    Query q(db, QStringLiteral("SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"));
    q.bind(QStringLiteral("PARKOD"), key).exec();
    return orEmptyText(firstParData(q));
}

QVariant Parl2Oku(Session &session, const QString &user, const QString &group, const QString &key)
{
    Query q(session.DBConn, Parl2Select);
    // A blank user means the session's own; any other is bound untrimmed.
    q.bind(QStringLiteral("KNO"), user.trimmed().isEmpty() ? session.KullaniciKodu : user)
        .bind(QStringLiteral("PARGRP"), group)
        .bind(QStringLiteral("PARKOD"), key)
        .exec();
    return orEmptyText(firstParData(q));
}

void Parl2Yaz(Session &session, const QString &group, const QString &key, const QString &value)
{
    const platform::SqlParams params = {{QStringLiteral("KNO"), session.KullaniciKodu},
                                        {QStringLiteral("PARGRP"), group},
                                        {QStringLiteral("PARKOD"), key},
                                        {QStringLiteral("PARDATA"), value}};
    // The lookup decides between insert and update, so both steps share one transaction, committed
    // only after the write.
    platform::Transaction tx(session.DBConn);
    Query find(session.DBConn, Parl2Select);
    // The select has no :PARDATA, so only the first three parameters are passed. Keep the value
    // last in the list.
    find.exec(params.mid(0, 3));
    const bool exists = find.next();
    if (!exists)
        session.DBConn.exec(QStringLiteral("insert into PARL2\n"
                                           "(KNO,PARGRP,PARKOD,PARDATA)\n"
                                           "VALUES\n"
                                           "(:KNO,:PARGRP,:PARKOD,:PARDATA)"),
                            params);
    else
        session.DBConn.exec(QStringLiteral("update PARL2 SET\n"
                                           "KNO= :KNO,\n"
                                           "PARGRP= :PARGRP,\n"
                                           "PARKOD= :PARKOD,\n"
                                           "PARDATA= :PARDATA\n"
                                           "WHERE KNO = :KNO\n"
                                           "and upper(PARGRP) = upper(:PARGRP)\n"
                                           "and upper(PARKOD) = upper(:PARKOD)"),
                            params);
    tx.commit();
}

void Parl2Sil(Session &session, const QString &group, const QString &key)
{
    QString sql = QStringLiteral("DELETE FROM PARL2\n"
                                 "WHERE KNO = :KNO\n"
                                 "and upper(PARGRP) = upper(:PARGRP)");
    platform::SqlParams params = {{QStringLiteral("KNO"), session.KullaniciKodu}, {QStringLiteral("PARGRP"), group}};
    // A blank key leaves out the key condition, and the user's whole group is deleted. A caller
    // who means a single entry must make sure that its key is not blank.
    if (!key.trimmed().isEmpty()) {
        sql += QLatin1String("\nand upper(PARKOD) = upper(:PARKOD)");
        params.append({QStringLiteral("PARKOD"), key});
    }
    session.DBConn.exec(sql, params);
}

QString parameterText(const QVariant &value)
{
    // Never a null QString: bound again, a null one would travel as NULL.
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

namespace {

QString taken(const QString &text, StoredText rule)
{
    switch (rule) {
    case StoredText::AsStored: return text;
    case StoredText::Trimmed: return text.trimmed();
    // QString::toUpper ignores the locale, so "i" becomes "I" here, not the Turkish dotted
    // capital.
    case StoredText::TrimmedUpper: return text.trimmed().toUpper();
    }
    return text;
}

} // namespace

QString parameterText(Session &session, const QString &key, StoredText rule)
{
    return taken(parameterText(ParlOku(session, key)), rule);
}

QString parameterText(platform::Database &db, const QString &key, StoredText rule)
{
    return taken(parameterText(ParlOku(db, key)), rule);
}

std::optional<int> parameterInt(const QVariant &value)
{
    bool ok = false;
    // Surrounding blanks are allowed: " 12 " gives 12. Empty text, "1.5" and numbers beyond the
    // range of int give nothing. The fixed base 10 makes "010" read as 10.
    const int n = value.toString().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

int parameterIntStrict(const QVariant &value, const QString &key)
{
    const std::optional<int> n = parameterInt(value);
    // The message quotes the text untrimmed, as it is stored.
    if (!n)
        throw platform::UserError(QStringLiteral("%1 parametresi geçerli bir tam sayı değil: \"%2\"")
                                      .arg(key, parameterText(value)));
    return *n;
}

int parameterIntLenient(const QVariant &value)
{
    // A stored 0 and an unreadable text look the same to the caller; use parameterInt to tell them
    // apart.
    return parameterInt(value).value_or(0);
}

} // namespace vexa::core
