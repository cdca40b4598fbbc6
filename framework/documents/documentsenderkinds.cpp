#include "framework/documents/documentsenderkinds.h"

namespace vexa::framework {

namespace {

TemplateName templateParameter(const char *key)
{
    return {QLatin1String(key), QString()};
}

TemplateName file(const char *name)
{
    return {QString(), QLatin1String(name)};
}

} // namespace

void DocumentSenderKinds::registerKind(const QString &sender, const DocumentSenderKind &kind)
{
    m_kinds.insert(sender, kind);
}

std::optional<DocumentSenderKind> DocumentSenderKinds::find(const QString &sender) const
{
    const auto kind = m_kinds.constFind(sender);
    if (kind == m_kinds.cend())
        return std::nullopt;
    return *kind;
}

void registerShippedSenderKinds(DocumentSenderKinds &kinds)
{
    using Key = DocumentSenderKind::Key;
    const auto add = [&kinds](const QString &sender, const char *keyColumn, TemplateName word, TemplateName excel,
                              TemplateName report = {}, TemplateName automaticReport = {}, Key key = Key::Record) {
        kinds.registerKind(sender, {QLatin1String(keyColumn), key, word, excel, report, automaticReport});
    };
    add(DocumentSenderKinds::CostStudy, "TEKLIFMALNO", templateParameter("TEKDOCSABLON"), templateParameter("TEKXLSSABLON"));
    add(QStringLiteral("Tfteklif"), "TEKLIFNO", templateParameter("TEKDOCSABLON"), templateParameter("TEKXLSSABLON"),
        templateParameter("TEKLIFPDFSABLON"), templateParameter("TEKPDFFR3"));
    add(QStringLiteral("Tffirsat"), "FIRSATNO", templateParameter("TEKDOCSABLON"), templateParameter("TEKXLSSABLON"));
    add(QStringLiteral("Tfsiparis"), "SIPNO", templateParameter("SIPDOCSABLON"), templateParameter("SIPXLSSABLON"),
        templateParameter("SIPPDFFR3"));
    add(QStringLiteral("Tfbtakip"), "BTAKIPMNO", templateParameter("BAKDOCSABLON"), {});
    add(QStringLiteral("Tfpolice"), "POLREFNO", templateParameter("POLDOCSABLON"), {});
    add(QStringLiteral("Tfarz_b"), "AFIS", templateParameter("ARZDOCSABLON"), templateParameter("ARZXLSSABLON"));
    add(QStringLiteral("Turetimhar"), "FATNO", {}, templateParameter("FATXLSSABLON"));
    add(QStringLiteral("Tfirsaliye"), "IRSNO", {}, templateParameter("IRSXLSSABLON"));
    add(QStringLiteral("Tfemir"), "EMIRNO", templateParameter("EMRDOCSABLON"), templateParameter("EMRXLSSABLON"));
    add(QStringLiteral("Tfemirsiparis"), "", {}, templateParameter("EMRXLSSABLON"));
    add(QStringLiteral("Tfrecete"), "", {}, templateParameter("RECXLSSABLON"));
    add(QStringLiteral("Tfcarikartser"), "", file("raparz.doc"), {});
    add(QStringLiteral("Tfgorusmeler2"), "GORUSNO", file("SantiyeMaster.doc"), {});
    add(QStringLiteral("Tftalepgiris"), "TALEPNO", templateParameter("TALEPDOCSABLON"), templateParameter("TALEPXLSSABLON"));
    add(QStringLiteral("Tftalepyonetim"), "TALEPNO", templateParameter("TALEPDOCSABLON"), templateParameter("TALEPXLSSABLON"));
    add(QStringLiteral("Tfarac_oto"), "PLAKA", templateParameter("PKIRASABLON"), {});
    add(QStringLiteral("Tfegitimk"), "EGITIMNO", {}, {});
    add(QStringLiteral("Tfcarikart2"), "KODU", templateParameter("KARTDOCSABLON"), {});
    add(QStringLiteral("Tfpers"), "PKODU", templateParameter("PERSDOCSABLON"), templateParameter("PERSXLSSABLON"), {}, {},
        Key::PersonnelCode);
    add(QStringLiteral("Tfkysbelge"), "", templateParameter("KYSBELGEDOCSABL"), {});
    add(QStringLiteral("Tfsikayet"), "", templateParameter("SIKAYTDOCSABLON"), {});
}

} // namespace vexa::framework
