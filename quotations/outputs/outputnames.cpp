#include "quotations/outputs/outputnames.h"

#include "quotations/quotationsparameters.h"

#include "core/text/textroutines.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QStringList>

namespace vexa::quotations {

using namespace Qt::StringLiterals;

namespace {

QString text(const platform::Dataset &data, const QString &name)
{
    if (!data.isActive() || data.isEmpty())
        return {};
    const platform::Field *field = data.findField(name);
    return field ? field->asString().trimmed() : QString();
}

QString part(const QString &value)
{
    return core::DosyaAdiTemizle(value.trimmed()).trimmed();
}

QString joined(const QStringList &addresses)
{
    QStringList filled;
    for (const QString &address : addresses)
        if (!address.trimmed().isEmpty())
            filled << address.trimmed();
    return filled.join(u';');
}

} // namespace

QString outputName(const QString &format, bool withRevision, const OutputNameParts &parts, OutputNaming naming)
{
    const QString separator = naming == OutputNaming::Grouped ? u"_"_s : QString();
    const QString f = format.trimmed().toUpper();
    QString name;
    if (f == u"EVRAKNO"_s)
        name = part(parts.evrakNo);
    else if (f == u"TEKLIFKONU"_s)
        name = part(parts.konu);
    else if (f == u"KODU+EVRAKNO"_s)
        name = part(parts.kodu) + separator + part(parts.evrakNo);
    else if (f == u"FIRMA+EVRAKNO"_s)
        name = part(parts.firma.left(30)) + separator + part(parts.evrakNo);
    else
        name = part(parts.kodu);
    if (naming != OutputNaming::Plain && withRevision && !parts.revNo.trimmed().isEmpty())
        name += u'_' + part(parts.revNo);
    return name;
}

QString outputName(core::Session &session, const platform::Dataset &header, OutputNaming naming)
{
    const OutputNameParts parts{.evrakNo = text(header, u"EVRAKNO"_s),
                                .konu = text(header, u"TEKLIFKONU"_s),
                                .kodu = text(header, u"KODU"_s),
                                .firma = text(header, u"FIRMA"_s),
                                .revNo = text(header, u"REVNO"_s)};
    return outputName(parameters::OutputNameFormat.read(session), parameters::OutputNameRevision.read(session), parts,
                      naming);
}

QString quotationMailAddress(const platform::Dataset &header)
{
    QString first = text(header, u"GEMAIL"_s);
    if (first.isEmpty())
        first = text(header, u"EMAIL"_s);
    return joined({first, text(header, u"EMAIL2"_s)});
}

QString accountMailAddress(const platform::Dataset &account)
{
    return joined({text(account, u"EMAIL"_s), text(account, u"EMAIL2"_s)});
}

} // namespace vexa::quotations
