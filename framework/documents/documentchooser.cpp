/*
 * Works out which template an output uses and under which owner its document is stored. The
 * constructor settles both once: the request's extension gives the output family, the sender kind
 * gives the template and the key column, and the parameters give the folder. The other methods
 * only read that result. Listing and registering share the same key column and value, so a
 * document registered here carries the key that the list selects by.
 */
#include "framework/documents/documentchooser.h"

#include "framework/documents/formlayoutfiles.h"
#include "framework/documents/storepaths.h"
#include "framework/frameworkparameters.h"

#include "core/parameters/parameters.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/turkishtext.h"

#include <QDir>
#include <QFileInfo>

namespace vexa::framework {

namespace {

/// Every parameter that names a template of some output: a document may
/// not be given one of their names, or it would be written over a template.
const QStringList &templateParameters()
{
    static const QStringList keys{
        QStringLiteral("TEKDOCSABLON"),    QStringLiteral("TEKXLSSABLON"),    QStringLiteral("SIPDOCSABLON"),
        QStringLiteral("SIPXLSSABLON"),    QStringLiteral("ARZDOCSABLON"),    QStringLiteral("ARZXLSSABLON"),
        QStringLiteral("EMRDOCSABLON"),    QStringLiteral("EMRXLSSABLON"),    QStringLiteral("RECXLSSABLON"),
        QStringLiteral("BAKDOCSABLON"),    QStringLiteral("KOBASDOCSABLON"),  QStringLiteral("POLDOCSABLON"),
        QStringLiteral("IRSXLSSABLON"),    QStringLiteral("TEKMALDOCSABLON"), QStringLiteral("FTADOCSABLON"),
        QStringLiteral("FTAXLSSABLON"),    QStringLiteral("EKSPXLSSABLON"),   QStringLiteral("PERSDOCSABLON"),
        QStringLiteral("PERSXLSSABLON"),   QStringLiteral("TALEPDOCSABLON"),  QStringLiteral("TALEPXLSSABLON"),
        QStringLiteral("OTODOCSABLON"),    QStringLiteral("TEKLIFPDFSABLON"), QStringLiteral("OTODOCSABLON2"),
        QStringLiteral("OKIRASABLON"),     QStringLiteral("PKIRASABLON"),     QStringLiteral("OTASIMASABLON"),
        QStringLiteral("PTASIMASABLON"),   QStringLiteral("ARACKARTSABLON"),  QStringLiteral("KARTDOCSABLON"),
        QStringLiteral("KYSBELGEDOCSABL"), QStringLiteral("KYSORGANDOCSABL"), QStringLiteral("FATXLSSABLON"),
        QStringLiteral("SIKAYTDOCSABLON"), QStringLiteral("TEKPDFFR3"),       QStringLiteral("SIPPDFFR3"),
    };
    return keys;
}

/// A template named by its own file rather than a parameter.
const QString FixedTemplate = QStringLiteral("raparz.doc");

enum class Output { Word, Excel, Report, None };

// Case and outer spaces don't matter: " DOCX " is Word. An extension outside the three families,
// such as pdf, is None and so has no template.
Output outputOf(const QString &ext)
{
    const QString e = ext.trimmed().toLower();
    if (e == QLatin1String("doc") || e == QLatin1String("docx"))
        return Output::Word;
    if (e == QLatin1String("xls") || e == QLatin1String("xlsx") || e == QLatin1String("xlsm"))
        return Output::Excel;
    if (e == QLatin1String("fr3"))
        return Output::Report;
    return Output::None;
}

TemplateName templateFor(const DocumentSenderKind &kind, Output output, bool automatic)
{
    switch (output) {
    case Output::Word: return kind.word;
    case Output::Excel: return kind.excel;
    // An automatic offer falls back to the ordinary report when the kind has none of its own for
    // it.
    case Output::Report: return automatic && kind.automaticReport.isSet() ? kind.automaticReport : kind.report;
    case Output::None: break;
    }
    return {};
}

} // namespace

DocumentChooser::DocumentChooser(core::Session &session, ChooserRequest request)
    : m_session(session)
    , m_request(std::move(request))
{
    const DocumentSenderKinds &kinds = session.registry().part<DocumentSenderKinds>();
    QList<DocumentSenderKind> tried;
    // The cost study goes in first, so it takes precedence over the sender's own kind for both the
    // key and the template.
    if (m_request.lMaliyet)
        if (const std::optional<DocumentSenderKind> costStudy = kinds.find(DocumentSenderKinds::CostStudy))
            tried << *costStudy;
    if (const std::optional<DocumentSenderKind> own = kinds.find(m_request.senderKind))
        tried << *own;
    // The first kind gives the key in any case, the first that names a
    // template for this output the template.
    if (!tried.isEmpty()) {
        m_kind = tried.first();
        m_keyColumn = m_kind->keyColumn;
    }
    TemplateName chosen;
    for (const DocumentSenderKind &kind : std::as_const(tried)) {
        // When no kind names a template, the last one tried is left here unset.
        chosen = templateFor(kind, outputOf(m_request.cExt), m_request.lOtoTeklif);
        if (chosen.isSet())
            break;
    }
    // A fixed file name wins over a parameter; the parameter is read only when there is no such
    // name.
    m_templateName = chosen.fileName.isEmpty() && !chosen.parameter.isEmpty()
                         ? core::parameterText(session, chosen.parameter, core::StoredText::Trimmed)
                         : chosen.fileName;
    // A template the caller names outright replaces whatever the kinds gave.
    if (!m_request.cDefSablon.trimmed().isEmpty())
        m_templateName = m_request.cDefSablon.trimmed();
    QString folder = m_request.lMaliyet ? parameters::CostTemplateFolder.read(session) : QString();
    // A cost study without a folder of its own uses the general template folder.
    if (folder.isEmpty())
        folder = parameters::TemplateFolder.read(session);
    // The path stays empty unless both the name and the folder are known.
    if (!m_templateName.isEmpty() && !folder.isEmpty())
        m_templatePath = QDir(folder).filePath(resolveFile(folder, m_templateName));
    // A report's layout the template folder lacks may be one the program ships.
    if (outputOf(m_request.cExt) == Output::Report && !QFileInfo(m_templatePath).isFile())
        if (const QString shipped = shippedFormLayout(session, m_templateName); !shipped.isEmpty())
            m_templatePath = shipped;
}

// Must suit m_keyColumn: a kind keyed by personnel takes the personnel code, while any other kind,
// or none, takes the master number.
QVariant DocumentChooser::keyValue() const
{
    if (m_kind && m_kind->key == DocumentSenderKind::Key::PersonnelCode)
        return m_request.cpKodu;
    return m_request.nMasterFisNo;
}

std::optional<SqlStatement> DocumentChooser::listStatement() const
{
    // Without a key column there is nothing to limit the list by, so no statement is given rather
    // than one over the whole table.
    if (m_keyColumn.isEmpty())
        return std::nullopt;
    // A column name can't be a bound parameter, so it goes into the text through
    // checkedIdentifier, while its value is bound. For PKODU the condition reads WHERE PKODU =
    // :PARAM.
    return SqlStatement{QStringLiteral("SELECT * FROM BELGE WHERE %1 = :PARAM ORDER BY DOCNO")
                            .arg(platform::SqlDialect::checkedIdentifier(m_keyColumn)),
                        {{QStringLiteral("PARAM"), keyValue()}}};
}

// The filter follows the family, not the exact extension: a request for doc offers docx files too,
// and offers them first.
QString DocumentChooser::templateFilter() const
{
    switch (outputOf(m_request.cExt)) {
    case Output::Excel:
        return QStringLiteral(
            "Excel Dosyaları (*.xls *.XLS);;Excel Dosyaları (*.xlsx *.XLSX);;Excel Dosyaları (*.xlsm *.XLSM)");
    case Output::Word: return QStringLiteral("Word Dosyaları (*.docx *.DOCX);;Word Dosyaları (*.doc *.DOC)");
    // A report printed to PDF is laid out by a form layout of the program's.
    case Output::Report: return QStringLiteral("PDF Dosyaları (*.vfl *.VFL)");
    case Output::None: break;
    }
    return QString();
}

// A report is written as PDF, so "teklif" with fr3 becomes "teklif.pdf", while "Teklif.PDF" is
// left alone. Only the wanted ending counts: "teklif.doc" with docx becomes "teklif.doc.docx". An
// empty name stays empty.
QString DocumentChooser::outputName(const QString &typed) const
{
    const QString name = typed.trimmed();
    QString ext = m_request.cExt.trimmed().toLower();
    if (ext == QLatin1String("fr3"))
        ext = QStringLiteral("pdf");
    if (name.isEmpty() || ext.isEmpty() || name.toLower().endsWith(QLatin1Char('.') + ext))
        return name;
    return name + QLatin1Char('.') + ext;
}

bool DocumentChooser::isTemplateName(const QString &name) const
{
    const QString wanted = name.trimmed();
    if (platform::turkish::compare(wanted, FixedTemplate) == 0)
        return true;
    const QStringList &keys = templateParameters();
    // The parameter codes are bound as values of one IN condition, so a single query fetches all
    // the template names.
    const platform::SqlCondition named
        = platform::SqlCondition::in(QStringLiteral("PARKOD"), QVariantList(keys.cbegin(), keys.cend()));
    platform::Query values(m_session.DBConn, QStringLiteral("SELECT PARDATA FROM PARL") + named.where());
    values.exec(named.params());
    while (values.next()) {
        const QString value = values.text(QStringLiteral("PARDATA")).trimmed();
        // Blank parameters are skipped, as they would otherwise match an empty name. The
        // comparison is made here by the Turkish rules rather than in the SQL.
        if (!value.isEmpty() && platform::turkish::compare(value, wanted) == 0)
            return true;
    }
    return false;
}

// Enters the document before its file exists, which WrittenLater says; the caller writes the file
// afterwards.
StoredDocument DocumentChooser::registerOutput(const QString &name, DocumentRow row) const
{
    DocumentAddition addition;
    addition.fileName = name;
    // Column and value are always added together, since the two lists are matched by position.
    const auto own = [&addition](const QString &column, const QVariant &value) {
        addition.documentKeys << column;
        addition.values << value;
    };
    if (!m_keyColumn.isEmpty())
        own(m_keyColumn, keyValue());
    own(QStringLiteral("PRJNO"), m_request.nPrjNo);
    // When the personnel code is itself the key it has already been added, and the column must not
    // appear twice. The keys are then PKODU and PRJNO; otherwise they are the key column, if there
    // is one, then PRJNO and PKODU.
    if (m_keyColumn.compare(QLatin1String("PKODU"), Qt::CaseInsensitive) != 0)
        own(QStringLiteral("PKODU"), m_request.cpKodu);
    // Without an owner dataset the values stand by position for the keys.
    addition.ownerFields = addition.documentKeys;
    addition.folder = FolderChoice::Personal;
    addition.source = SourceFile::WrittenLater;
    addition.row = row;
    return Dokuman_Ekle(m_session, addition);
}

} // namespace vexa::framework
