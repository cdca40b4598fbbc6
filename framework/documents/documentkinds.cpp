#include "framework/documents/documentkinds.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace vexa::framework {

const QList<DocumentKind> &documentKinds()
{
    static const QList<DocumentKind> kinds{
        {QStringLiteral("AFIS"), QStringLiteral("DOCFOLDARZ")},
        {QStringLiteral("SIPNO"), QStringLiteral("DOCFOLDSIP")},
        {QStringLiteral("IRSNO"), QStringLiteral("DOCFOLDIRS")},
        {QStringLiteral("FATNO"), QStringLiteral("DOCFOLDFAT")},
        {QStringLiteral("TEKLIFNO"), QStringLiteral("DOCFOLDTEKLIF")},
        {QStringLiteral("TEKLIFMALNO"), QStringLiteral("DOCFOLDTEKMAL")},
        {QStringLiteral("FIYATTALEPNO"), QStringLiteral("DOCFOLDFIYTALEP")},
        {QStringLiteral("BTAKIPMNO"), QStringLiteral("DOCFOLDBTAKIP")},
        {QStringLiteral("BTAKIPMFNO"), QStringLiteral("DOCFOLDKOBAS")},
        {QStringLiteral("EMIRNO"), QStringLiteral("DOCFOLDEMR")},
        {QStringLiteral("RREFNOM"), QStringLiteral("DOCFOLDREC")},
        {QStringLiteral("TICKETNO"), QStringLiteral("DOCFOLDTICK")},
        {QStringLiteral("PKODU"), QStringLiteral("DOCFOLDPERS"), DocumentKind::Key::Text},
        {QStringLiteral("PKODU2"), QStringLiteral("DOCFOLDORGANZAS"), DocumentKind::Key::Text},
        {QStringLiteral("PKODU3"), QStringLiteral("DOCFOLDSERPERS"), DocumentKind::Key::Text},
        {QStringLiteral("TALEPNO"), QStringLiteral("DOCFOLDTALEP")},
        {QStringLiteral("MARVEKBAYINO"), QStringLiteral("DOCFOLDMRVBAYI")},
        {QStringLiteral("PLAKA"), QStringLiteral("DOCFOLDPLAKA"), DocumentKind::Key::Text},
        {QStringLiteral("EGITIMNO"), QStringLiteral("DOCFOLDEGITIM")},
        {QStringLiteral("KYSBELGENO"), QStringLiteral("DOCFOLDKYSBELGE")},
        {QStringLiteral("DOFREFNO"), QStringLiteral("DOCFOLDDOF")},
        {QStringLiteral("EXPERTIZNO"), QStringLiteral("DOCFOLDARZ")},
        {QStringLiteral("SISNO"), QStringLiteral("DOCFOLDTEKNIKT"), DocumentKind::Key::Text},
        {QStringLiteral("ITHKODU"), QStringLiteral("DOCFOLDITH"), DocumentKind::Key::Text},
    };
    return kinds;
}

QString kindFolderParameter(const QString &keyColumn)
{
    const QString column = keyColumn.trimmed();
    for (const DocumentKind &kind : documentKinds())
        if (kind.keyColumn.compare(column, Qt::CaseInsensitive) == 0)
            return kind.folderParameter;
    return QString();
}

QString kindFolderParameterOf(const platform::Dataset &row)
{
    for (const DocumentKind &kind : documentKinds()) {
        const platform::Field *field = row.findField(kind.keyColumn);
        if (!field || field->isNull())
            continue;
        if (kind.key == DocumentKind::Key::Number ? field->asFloat() > 0 : !field->asString().trimmed().isEmpty())
            return kind.folderParameter;
    }
    return QString();
}

PersonalLevels personalLevels(const QString &keyColumn)
{
    const QString column = keyColumn.trimmed().toUpper();
    if (column == QLatin1String("TEKLIFNO") || column == QLatin1String("FIRSATNO")
        || column == QLatin1String("TEKLIFMALNO"))
        return {QStringLiteral("TEKPATHUSER"), QStringLiteral("TEKPATHGRUP")};
    if (column == QLatin1String("FIYATTALEPNO"))
        return {QStringLiteral("FTAPATHUSER"), QString()};
    return {};
}

} // namespace vexa::framework
