#pragma once

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vexa::platform {

/// How a member of a row type that the system-definition compiler generates
/// (docs/sysdef-format.md, "Row types") reads, binds and compares its
/// column, one overload per member type: double (F), int (I), QString (V, C,
/// T), QDateTime (D), bool (B) and QByteArray (R). A NULL reads as the
/// member's default (0, false, empty, an invalid date-time); an invalid
/// date-time binds as a null date-time, a valid one as its civil value, and
/// two date-times are the same when they store the same.
namespace rowmember {

/// A value of a query's row.
void read(const QVariant &value, double &member);
void read(const QVariant &value, int &member);
void read(const QVariant &value, bool &member);
void read(const QVariant &value, QString &member);
void read(const QVariant &value, QDateTime &member);
void read(const QVariant &value, QByteArray &member);

/// A field of a dataset's current record.
void read(const Field &field, double &member);
void read(const Field &field, int &member);
void read(const Field &field, bool &member);
void read(const Field &field, QString &member);
void read(const Field &field, QDateTime &member);
void read(const Field &field, QByteArray &member);

/// The value bound for the member.
QVariant bound(double member);
QVariant bound(int member);
QVariant bound(bool member);
QVariant bound(const QString &member);
QVariant bound(const QDateTime &member);
QVariant bound(const QByteArray &member);

/// Whether two members store the same value.
template<typename T>
bool same(const T &a, const T &b)
{
    return a == b;
}
bool same(const QDateTime &a, const QDateTime &b);

/// The record's field `name` into `member`; a field the dataset lacks
/// leaves the member as it is.
template<typename T>
void readField(const Dataset &record, const QString &name, T &member)
{
    if (const Field *field = record.findField(name))
        read(*field, member);
}

/// `member` into the field `name` of the record being edited, when the
/// dataset has that field and it is writable.
template<typename T>
void writeField(Dataset &record, const QString &name, const T &member)
{
    if (Field *field = record.findField(name); field && !field->isReadOnly()) {
        const QVariant value = bound(member);
        field->setValue(value.isNull() ? QVariant() : value);
    }
}

} // namespace rowmember
} // namespace vexa::platform
