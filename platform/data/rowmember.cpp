/*
 * Converts single values between row members and variants, dataset fields or bound values.
 * Overload resolution on the member's type picks the conversion, so the readField and writeField
 * templates need no switch on types. Nothing here keeps state, and a NULL read into a number or a
 * bool is lost as such: it becomes 0 or false and is bound again as 0 or false.
 */
#include "platform/data/rowmember.h"

#include "platform/data/fieldvalue.h"
#include "platform/usererror.h"

#include "platform/db/civiltime.h"
#include "platform/db/query.h"

namespace vexa::platform::rowmember {

void read(const QVariant &value, double &member)
{
    member = value.isNull() ? 0 : value.toDouble();
}

void read(const QVariant &value, int &member)
{
    member = value.isNull() ? 0 : value.toInt();
}

void read(const QVariant &value, bool &member)
{
    member = !value.isNull() && value.toBool();
}

void read(const QVariant &value, QString &member)
{
    // No null test is needed here: an empty variant converts to an empty string, as it does to an
    // empty QByteArray below.
    member = value.toString();
}

void read(const QVariant &value, QDateTime &member)
{
    member = value.isNull() ? QDateTime() : Query::toDateTime(value);
}

void read(const QVariant &value, QByteArray &member)
{
    member = value.toByteArray();
}

void read(const Field &field, double &member)
{
    member = field.isNull() ? 0 : field.asFloat();
}

void read(const Field &field, int &member)
{
    // Held in 64 bits until the range test has passed, so the test and the refusal text see the
    // stored number.
    const qint64 value = field.isNull() ? 0 : field.asInteger();
    // Never cut into another number: a value past an I column's range (one
    // an older program left in a SQLite file) is refused.
    if (value < fieldvalue::IntegerMin || value > fieldvalue::IntegerMax)
        throw UserError(fieldvalue::refusalText(value, field.label()));
    member = int(value);
}

void read(const Field &field, bool &member)
{
    member = !field.isNull() && field.asBoolean();
}

void read(const Field &field, QString &member)
{
    member = field.asString();
}

void read(const Field &field, QDateTime &member)
{
    member = field.isNull() ? QDateTime() : field.asDateTime();
}

void read(const Field &field, QByteArray &member)
{
    member = field.value().toByteArray();
}

QVariant bound(double member)
{
    return member;
}

QVariant bound(int member)
{
    return member;
}

QVariant bound(bool member)
{
    return member;
}

QVariant bound(const QString &member)
{
    return member;
}

QVariant bound(const QDateTime &member)
{
    // The null variant still carries the QDateTime type. Its isNull() is true, which is how
    // writeField comes to store a plain empty QVariant for it.
    return member.isValid() ? QVariant(civil(member)) : QVariant(QMetaType(QMetaType::QDateTime));
}

QVariant bound(const QByteArray &member)
{
    return member;
}

bool same(const QDateTime &a, const QDateTime &b)
{
    // Both sides go through civil(), as in bound(), so a difference that the conversion drops does
    // not count as a change.
    return civil(a) == civil(b);
}

} // namespace vexa::platform::rowmember
