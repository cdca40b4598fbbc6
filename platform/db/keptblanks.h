#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace vexa::platform {

/// A text bound with its trailing blanks. Every other bound text loses them
/// (SqlDialect::toDriver), so that codes compare as the original server
/// compares them; a caption a design pads with blanks is no code, and a copy
/// of stored rows keeps what it read.
struct KeptBlanks
{
    QString text;

    /// `value` bound as it is: a text wrapped, anything else unchanged.
    static QVariant of(const QVariant &value)
    {
        if (value.typeId() != QMetaType::QString)
            return value;
        return QVariant::fromValue(KeptBlanks{value.toString()});
    }
};

} // namespace vexa::platform

Q_DECLARE_METATYPE(vexa::platform::KeptBlanks)
