/*
 * Builds file names and mail address lists for printed documents from a record's values.
 * outputName picks a pattern by the format text and sends each piece through part, while the
 * address functions read through rowText, where a missing row or field becomes an empty string
 * that joinedAddresses drops.
 */
#include "printing/office/outputnames.h"

#include "core/text/textroutines.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace vexa::printing {

using namespace Qt::StringLiterals;

namespace {

QString part(const QString &value)
{
    // Trimmed a second time because a character blanked at either end leaves a new blank: "/A7"
    // becomes "A7".
    return core::DosyaAdiTemizle(value.trimmed()).trimmed();
}

} // namespace

QString rowText(const platform::Dataset &data, const QString &name)
{
    if (!data.isActive() || data.isEmpty())
        return {};
    const platform::Field *field = data.findField(name);
    return field ? field->asString().trimmed() : QString();
}

QString joinedAddresses(const QStringList &addresses)
{
    QStringList filled;
    for (const QString &address : addresses)
        if (!address.trimmed().isEmpty())
            filled << address.trimmed();
    return filled.join(u';');
}

QString outputName(const QString &format, bool withRevision, const OutputNameParts &parts, OutputNaming naming)
{
    const QString separator = naming == OutputNaming::Grouped ? u"_"_s : QString();
    const QString f = format.trimmed().toUpper();
    QString name;
    // An unset subject or firm fails its branch's condition, so the format falls through to the
    // account code.
    if (f == u"EVRAKNO"_s)
        name = part(parts.evrakNo);
    else if (f == u"TEKLIFKONU"_s && parts.konu)
        name = part(*parts.konu);
    else if (f == u"KODU+EVRAKNO"_s)
        name = part(parts.kodu) + separator + part(parts.evrakNo);
    else if (f == u"FIRMA+EVRAKNO"_s && parts.firma)
        name = part(parts.firma->left(30)) + separator + part(parts.evrakNo);
    else
        name = part(parts.kodu);
    // Code "A1" with revision "2" gives "A1_2" under Grouped and Word.
    if (naming != OutputNaming::Plain && withRevision && !parts.revNo.trimmed().isEmpty())
        name += u'_' + part(parts.revNo);
    return name;
}

QString accountMailAddress(const platform::Dataset &account)
{
    return joinedAddresses({rowText(account, u"EMAIL"_s), rowText(account, u"EMAIL2"_s)});
}

} // namespace vexa::printing
