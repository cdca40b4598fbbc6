#include "accounts/movements/accountmovements.h"
#include "accounts/movements/movementrow.h"

#include "core/text/storednumber.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"

#include <QStringList>

namespace vexa::accounts {
namespace {

// Every CARIHAR column with its member, so reading and writing a record
// never miss one.
template<typename Movement, typename Visit>
void forEachColumn(Movement &m, Visit &&visit)
{
    visit("CREFNO", m.CREFNO);
    visit("HTARIH", m.HTARIH);
    visit("KODU", m.KODU);
    visit("BA", m.BA);
    visit("TUTAR", m.TUTAR);
    visit("TUTARTL", m.TUTARTL);
    visit("DOVKOD", m.DOVKOD);
    visit("ICINSI", m.ICINSI);
    visit("KA", m.KA);
    visit("CEVRAK", m.CEVRAK);
    visit("CACIKLAMA", m.CACIKLAMA);
    visit("CVADE", m.CVADE);
    visit("KHKODU", m.KHKODU);
    visit("KHREFNO", m.KHREFNO);
    visit("OZELKOD", m.OZELKOD);
    visit("OZELKOD2", m.OZELKOD2);
    visit("PRJNO", m.PRJNO);
    visit("KASAKOD", m.KASAKOD);
    visit("MASKOD", m.MASKOD);
    visit("MUHKODU", m.MUHKODU);
    visit("MASMERKOD", m.MASMERKOD);
    visit("MHFISNO", m.MHFISNO);
    visit("YETKIKODU", m.YETKIKODU);
    visit("CFISNO", m.CFISNO);
    visit("FISNO", m.FISNO);
    visit("BREFNO", m.BREFNO);
    visit("KREFNO", m.KREFNO);
    visit("AKTAR2", m.AKTAR2);
}

void read(const platform::Field &f, double &v) { v = f.isNull() ? 0 : f.asFloat(); }
void read(const platform::Field &f, QString &v) { v = f.asString(); }
void read(const platform::Field &f, QDateTime &v) { v = f.isNull() ? QDateTime() : f.asDateTime(); }

void read(const QVariant &v, double &m) { m = v.isNull() ? 0 : v.toDouble(); }
void read(const QVariant &v, QString &m) { m = v.toString(); }
void read(const QVariant &v, QDateTime &m) { m = v.isNull() ? QDateTime() : platform::Query::toDateTime(v); }

QVariant stored(double v) { return v; }
QVariant stored(const QString &v) { return v; }
QVariant stored(const QDateTime &v)
{
    return v.isValid() ? QVariant(platform::civil(v)) : QVariant(QMetaType(QMetaType::QDateTime));
}

} // namespace

AccountMovement AccountMovement::fromRecord(const platform::Dataset &row)
{
    AccountMovement m;
    forEachColumn(m, [&row](const char *name, auto &member) {
        if (const platform::Field *f = row.findField(QLatin1String(name)))
            read(*f, member);
    });
    return m;
}

void AccountMovement::toRecord(platform::Dataset &row) const
{
    forEachColumn(*this, [&row](const char *name, const auto &member) {
        if (platform::Field *f = row.findField(QLatin1String(name)); f && !f->isReadOnly()) {
            const QVariant value = stored(member);
            f->setValue(value.isNull() ? QVariant() : value);
        }
    });
}

QString movementColumns()
{
    static const QString columns = [] {
        QStringList names;
        const AccountMovement none;
        forEachColumn(none, [&names](const char *name, const auto &) { names << QLatin1String(name); });
        return names.join(QLatin1Char(','));
    }();
    return columns;
}

platform::SqlParams movementParams(const AccountMovement &m)
{
    platform::SqlParams params;
    forEachColumn(m, [&params](const char *name, const auto &member) {
        params.append({QLatin1String(name), stored(member)});
    });
    return params;
}

AccountMovement movementFromQuery(const platform::Query &q)
{
    AccountMovement m;
    int i = 0;
    forEachColumn(m, [&q, &i](const char *, auto &member) { read(q.value(i++), member); });
    return m;
}

bool sameContent(const AccountMovement &a, const AccountMovement &b)
{
    AccountMovement other = b;
    other.MHFISNO = a.MHFISNO;
    const platform::SqlParams left = movementParams(a);
    const platform::SqlParams right = movementParams(other);
    for (qsizetype i = 0; i < left.size(); ++i)
        if (left[i].value != right[i].value)
            return false;
    return true;
}

QString amountRefusal(const AccountMovement &m)
{
    for (const auto &[field, value] : {std::pair{"TUTAR", m.TUTAR}, std::pair{"TUTARTL", m.TUTARTL}}) {
        const QString refusal = core::storedNumberRefusal(core::StoredNumber::Amount, QLatin1String(field), value);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

} // namespace vexa::accounts
