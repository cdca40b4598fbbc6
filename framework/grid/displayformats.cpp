/*
 * Gives a dataset's number fields their display formats from the session's decimals settings. Both
 * public setters go through applyFormats and differ only in how they choose the decimals of a
 * float field. The settings are read during the call, so a later change of them needs another
 * call.
 */
#include "framework/grid/displayformats.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/fieldvalue.h"

namespace vexa::framework {

using platform::FieldType;

// 2 gives ",0.00"; 0 or a negative number gives ",0." with no digit after the point.
QString numberFormat(int decimals)
{
    return QStringLiteral(",0.") + QString(qMax(decimals, 0), QLatin1Char('0'));
}

// Names outside both lists and other than FIYAT, including "miktar" in small letters, get CarDec.
int decimalsForField(const core::Session &session, const QString &fieldName)
{
    static const QStringList quantities{QStringLiteral("MIKTAR"), QStringLiteral("ALISMIKTAR"),
                                        QStringLiteral("SATISMIKTAR")};
    static const QStringList rates{QStringLiteral("DOVKUR"), QStringLiteral("USDDOVKUR"),
                                   QStringLiteral("EURODOVKUR"), QStringLiteral("STERLINDOVKUR"),
                                   QStringLiteral("YENDOVKUR")};
    if (quantities.contains(fieldName))
        return session.slot<core::Formats>().StkMikDec;
    if (rates.contains(fieldName))
        return session.slot<core::Formats>().CarDovDec;
    if (fieldName == QLatin1String("FIYAT"))
        return session.slot<core::Formats>().BFiyatDec;
    return session.slot<core::Formats>().CarDec;
}

namespace {

// Calls floatDecimals with the field's name, and only for number fields that are not whole
// numbers; fields that hold no number are passed over.
template<typename FloatDecimals>
void applyFormats(platform::Dataset &dataset, FloatDecimals floatDecimals)
{
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        platform::Field &field = dataset.field(i);
        if (!platform::fieldvalue::isNumber(field.type()))
            continue;
        field.setDisplayFormat(platform::DisplayFormatter::isWholeNumber(field)
                                   ? QStringLiteral("0")
                                   : numberFormat(floatDecimals(field.name())));
    }
}

} // namespace

void MiktarFormatAyarla(platform::Dataset &dataset, const core::Session &session)
{
    // The field's name is ignored: a price field gets the quantity decimals too.
    applyFormats(dataset, [&](const QString &) { return session.slot<core::Formats>().StkMikDec; });
}

void FormatAyarlaUni(platform::Dataset &dataset, const core::Session &session)
{
    applyFormats(dataset, [&](const QString &name) { return decimalsForField(session, name); });
}

} // namespace vexa::framework
