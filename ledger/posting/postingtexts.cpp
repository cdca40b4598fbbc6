/*
 * Builds the text of a posted line from six part names held in the parameters. descriptionParts
 * reads the names, and EntegreAciklamaOlustur then turns them into text for one record, asking the
 * lookups for an account title only where a FIRMA part needs it.
 */
#include "ledger/posting/postingtexts.h"

#include "core/parameters/textparameter.h"
#include "ledger/ledgerparameters.h"
#include "ledger/posting/linklookups.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QString DoluIseAl(const QString &fallback, const QString &value)
{
    // Only the test trims; the value goes back with its blanks.
    return value.trimmed().isEmpty() ? fallback : value;
}

QString EntegreParametreAl(core::Session &session, const core::TextParameter &parameter, bool missingAsXxx)
{
    const QString value = parameter.read(session);
    return missingAsXxx && value.trimmed().isEmpty() ? u"XXX"_s : value;
}

DescriptionParts descriptionParts(core::Session &session)
{
    DescriptionParts parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = parameters::LineTextParts[i].read(session);
    return parts;
}

QString keyText(double key)
{
    // Below 1e18 a whole key fits qint64; NaN, infinities and larger values must not reach the
    // cast.
    if (std::isfinite(key) && key == std::trunc(key) && std::fabs(key) < 1e18)
        return QString::number(qint64(key));
    // 12.5 prints as "12.500000" and is cut back to "12.5".
    return QString::number(key, 'f', 6).remove(QRegularExpression(u"\\.?0+$"_s));
}

QString EntegreAciklamaOlustur(LinkLookups &lookups, const DescriptionParts &parts, const DescriptionSource &source)
{
    const auto textOf = [&](const QString &part) -> QString {
        if (part == "REFNO"_L1)
            return source.prefix + keyText(source.key);
        if (part == "TARIH"_L1)
            return source.date.toString(u"dd.MM.yyyy"_s);
        if (part == "ACIKLAMA"_L1)
            return source.description;
        if (part == "EVRAKNO"_L1)
            return source.documentNo;
        if (part == "KODU"_L1)
            return source.accountCode;
        if (part == "FIRMA"_L1 && !source.accountCode.trimmed().isEmpty())
            return lookups.accountTitle(source.accountCode);
        return {};
    };
    QString text = textOf(parts[0].trimmed());
    // Later parts bring their comma along only when they give text: "Ch.Ref:15", nothing and
    // "Kira" make "Ch.Ref:15,Kira".
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (const QString more = textOf(parts[i].trimmed()); !more.isEmpty())
            text += u',' + more;
    return text;
}

} // namespace vexa::ledger
