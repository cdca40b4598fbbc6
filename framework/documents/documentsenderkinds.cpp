#include "framework/documents/documentsenderkinds.h"

namespace vexa::framework {

namespace {

TemplateName parameter(const char *key)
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
    add(DocumentSenderKinds::CostStudy, "TEKLIFMALNO", parameter("TEKDOCSABLON"), parameter("TEKXLSSABLON"));
    add(QStringLiteral("Tfteklif"), "TEKLIFNO", parameter("TEKDOCSABLON"), parameter("TEKXLSSABLON"),
        parameter("TEKLIFPDFSABLON"), parameter("TEKPDFFR3"));
    add(QStringLiteral("Tffirsat"), "FIRSATNO", parameter("TEKDOCSABLON"), parameter("TEKXLSSABLON"));
    add(QStringLiteral("Tfsiparis"), "SIPNO", parameter("SIPDOCSABLON"), parameter("SIPXLSSABLON"),
        parameter("SIPPDFFR3"));
    add(QStringLiteral("Tfbtakip"), "BTAKIPMNO", parameter("BAKDOCSABLON"), {});
    add(QStringLiteral("Tfpolice"), "POLREFNO", parameter("POLDOCSABLON"), {});
    add(QStringLiteral("Tfarz_b"), "AFIS", parameter("ARZDOCSABLON"), parameter("ARZXLSSABLON"));
    add(QStringLiteral("Turetimhar"), "FATNO", {}, parameter("FATXLSSABLON"));
    add(QStringLiteral("Tfirsaliye"), "IRSNO", {}, parameter("IRSXLSSABLON"));
    add(QStringLiteral("Tfemir"), "EMIRNO", parameter("EMRDOCSABLON"), parameter("EMRXLSSABLON"));
    add(QStringLiteral("Tfemirsiparis"), "", {}, parameter("EMRXLSSABLON"));
    add(QStringLiteral("Tfrecete"), "", {}, parameter("RECXLSSABLON"));
    add(QStringLiteral("Tfcarikartser"), "", file("raparz.doc"), {});
    add(QStringLiteral("Tfgorusmeler2"), "GORUSNO", file("SantiyeMaster.doc"), {});
    add(QStringLiteral("Tftalepgiris"), "TALEPNO", parameter("TALEPDOCSABLON"), parameter("TALEPXLSSABLON"));
    add(QStringLiteral("Tftalepyonetim"), "TALEPNO", parameter("TALEPDOCSABLON"), parameter("TALEPXLSSABLON"));
    add(QStringLiteral("Tfarac_oto"), "PLAKA", parameter("PKIRASABLON"), {});
    add(QStringLiteral("Tfegitimk"), "EGITIMNO", {}, {});
    add(QStringLiteral("Tfcarikart2"), "KODU", parameter("KARTDOCSABLON"), {});
    add(QStringLiteral("Tfpers"), "PKODU", parameter("PERSDOCSABLON"), parameter("PERSXLSSABLON"), {}, {},
        Key::PersonnelCode);
    add(QStringLiteral("Tfkysbelge"), "", parameter("KYSBELGEDOCSABL"), {});
    add(QStringLiteral("Tfsikayet"), "", parameter("SIKAYTDOCSABLON"), {});
}

} // namespace vexa::framework
