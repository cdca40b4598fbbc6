/*
 * Checks documents against schematron rules by running Saxon as a separate Java process. The
 * constructor turns the rules into a stylesheet in three runs, check() applies it to a folder of
 * copied documents in one more, and failedRules() reads each resulting report. All intermediate
 * files live in the work folder, which check() partly empties on each call, so two checks must not
 * share a folder at the same time.
 */
#include "edocuments/ubl/schematroncheck.h"

#include "edocuments/common/xmlvalues.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QString SaxonJar = u"/usr/share/java/Saxon-HE.jar"_s;

/// One run of Saxon's command line with `arguments`; UserError with its
/// words when it fails.
void saxon(const QStringList &arguments)
{
    QProcess java;
    // Error output is merged into standard output, so the one readAll() below catches Saxon's
    // words whichever channel they came by.
    java.setProcessChannelMode(QProcess::MergedChannels);
    java.start(u"java"_s, QStringList{u"-cp"_s, SaxonJar, u"net.sf.saxon.Transform"_s} + arguments);
    if (!java.waitForStarted())
        throw platform::UserError(u"Java başlatılamadı: "_s + java.errorString());
    // -1 waits without a time limit, so the caller is blocked until Java ends.
    java.waitForFinished(-1);
    if (java.exitStatus() != QProcess::NormalExit || java.exitCode() != 0)
        throw platform::UserError(u"Schematron denetimi yapılamadı: "_s + QString::fromUtf8(java.readAll()).trimmed());
}

} // namespace

bool SchematronCheck::available()
{
    return QFileInfo(SaxonJar).isFile() && !QStandardPaths::findExecutable(u"java"_s).isEmpty();
}

SchematronCheck::SchematronCheck(const QString &workFolder)
    : m_folder(workFolder)
{
    QDir().mkpath(m_folder);
    const QString published = publishedSchemaFolder();
    const QString skeleton = published + u"/schematron-skeleton/"_s;
    const QString included = m_folder + u"/included.sch"_s;
    const QString expanded = m_folder + u"/expanded.sch"_s;
    m_stylesheet = m_folder + u"/UBL-TR_Main_Schematron.xsl"_s;
    // Each run reads the file the one before it wrote: includes are resolved, then abstract
    // patterns expanded, then the result compiled to XSLT. The order cannot change, and a failing
    // run throws before the next starts.
    saxon({u"-s:"_s + published + u"/schematron/UBL-TR_Main_Schematron.xml"_s,
           u"-xsl:"_s + skeleton + u"iso_dsdl_include.xsl"_s, u"-o:"_s + included});
    saxon({u"-s:"_s + included, u"-xsl:"_s + skeleton + u"iso_abstract_expand.xsl"_s, u"-o:"_s + expanded});
    saxon({u"-s:"_s + expanded, u"-xsl:"_s + skeleton + u"iso_svrl_for_xslt2.xsl"_s, u"-o:"_s + m_stylesheet});
}

QHash<QString, QStringList> SchematronCheck::check(const QStringList &documents, const QString &type) const
{
    // Saxon applies the stylesheet to every file of a folder in one run.
    const QString input = m_folder + u"/input"_s;
    const QString output = m_folder + u"/output"_s;
    for (const QString &folder : {input, output}) {
        // Files left by an earlier call would be checked again, and QFile::copy() refuses to
        // overwrite an existing 0.xml.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    QHash<QString, QString> names;
    for (const QString &document : documents) {
        // Numbered names keep documents of the same file name from different folders apart: the
        // first becomes 0.xml, the second 1.xml. `names` leads back to the original path.
        const QString name = QString::number(names.size()) + u".xml"_s;
        if (!QFile::copy(document, input + u'/' + name))
            throw platform::UserError(document + u" dosyası okunamadı"_s);
        names.insert(name, document);
    }
    QHash<QString, QStringList> faults;
    if (documents.isEmpty())
        return faults;
    QStringList arguments{u"-s:"_s + input, u"-xsl:"_s + m_stylesheet, u"-o:"_s + output};
    if (!type.isEmpty())
        arguments << u"type="_s + type;
    saxon(arguments);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        faults.insert(it.value(), failedRules(DosyaByteOku(output + u'/' + it.key())));
    return faults;
}

// `rule` is filled only between the start and end of a failed-assert or successful-report, so text
// elements elsewhere are skipped. Test "a", location "/b" and text "c" give "a @ /b : c".
QStringList failedRules(const QByteArray &svrl)
{
    QStringList failed;
    QXmlStreamReader reader(svrl);
    QString rule;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && (reader.name() == u"failed-assert"_s || reader.name() == u"successful-report"_s))
            rule = reader.attributes().value(u"test"_s).toString() + u" @ "_s
                   + reader.attributes().value(u"location"_s).toString();
        else if (reader.isStartElement() && reader.name() == u"text"_s && !rule.isEmpty())
            failed << rule + u" : "_s + reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        else if (reader.isEndElement() && (reader.name() == u"failed-assert"_s || reader.name() == u"successful-report"_s))
            rule.clear();
    }
    // A broken or cut-off report must throw; otherwise the rules read so far, perhaps none, would
    // pass for the full result.
    if (reader.hasError())
        throw platform::UserError(u"Schematron raporu okunamadı: "_s + reader.errorString());
    return failed;
}

} // namespace vexa::edocuments
