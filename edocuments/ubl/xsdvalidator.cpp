/*
 * Wraps libxml2's schema validation: a schema is parsed once in the constructor, then each
 * document is parsed and checked against it. Errors of all these stages go through collect() into
 * a list of strings local to the call. An empty list means valid, so validate() adds a line of its
 * own wherever libxml2 fails without a message.
 */
#include "edocuments/ubl/xsdvalidator.h"

#include "edocuments/common/xmlvalues.h"
#include "platform/usererror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The options every parse takes: no network, no entity substitution, no
/// DTD loaded, no attribute defaults from one.
constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING;

/// The process's libxml2, readied once: its external loader refuses the
/// network, so no schema's import reaches out either.
void readyLibxml()
{
    // The entity loader is global to the process, so it is set once, before the first schema is
    // parsed.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
}

/// Collects libxml2's structured errors of one parse or validation.
void collect(void *faults, xmlErrorPtr error)
{
    if (!error || error->level == XML_ERR_WARNING)
        return;
    // libxml2 ends its messages with a line break, which trimmed() removes; a missing message
    // becomes an empty text.
    QString text = QString::fromUtf8(error->message ? error->message : "").trimmed();
    static_cast<QStringList *>(faults)->append(u"line %1: %2"_s.arg(error->line).arg(text));
}

} // namespace

// Owns the parsed schema and keeps libxml2's types out of the header. It is also freed when the
// constructor throws.
struct XsdValidator::Schema
{
    xmlSchemaPtr schema = nullptr;
    ~Schema()
    {
        if (schema)
            xmlSchemaFree(schema);
    }
};

XsdValidator::XsdValidator(const QString &schemaFile)
    : m_schema(std::make_unique<Schema>())
{
    readyLibxml();
    if (!QFileInfo(schemaFile).isFile())
        throw platform::UserError(schemaFile + u" dosyası bulunamadı"_s);
    QStringList faults;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(schemaFile).constData());
    // The collector must be attached before the parse, or the exception below would have no
    // reasons to list.
    xmlSchemaSetParserStructuredErrors(parser, collect, &faults);
    m_schema->schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!m_schema->schema)
        throw platform::UserError(u"%1 şeması okunamadı: %2"_s.arg(schemaFile, faults.join(u"; "_s)));
}

XsdValidator::~XsdValidator() = default;

QStringList XsdValidator::validate(const QByteArray &document) const
{
    QStringList faults;
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    xmlSetStructuredErrorFunc(&faults, collect);
    xmlDocPtr doc = xmlCtxtReadMemory(parser, document.constData(), int(document.size()), "document.xml", nullptr,
                                      ParseOptions);
    // The handler points at the local `faults`, so it must be taken off before this method
    // returns.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeParserCtxt(parser);
    if (!doc) {
        if (faults.isEmpty())
            faults << u"line 0: the document is no well-formed XML"_s;
        return faults;
    }
    // Any DOCTYPE is refused here, before validation, and the document is freed on this way out
    // too.
    if (doc->intSubset || doc->extSubset) {
        xmlFreeDoc(doc);
        return {u"line 0: the document declares a DTD"_s};
    }
    xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(m_schema->schema);
    xmlSchemaSetValidStructuredErrors(validation, collect, &faults);
    const int result = xmlSchemaValidateDoc(validation, doc);
    xmlSchemaFreeValidCtxt(validation);
    xmlFreeDoc(doc);
    // The result is positive for an invalid document and -1 for an internal error; neither may
    // come back as an empty list.
    if (result != 0 && faults.isEmpty())
        faults << u"line 0: the document does not validate"_s;
    return faults;
}

QStringList XsdValidator::validateFile(const QString &path) const
{
    return validate(DosyaByteOku(path));
}

QString publishedSchemaFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + u"/edocuments-schemas"_s;
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(VEXA_EDOCUMENTS_SCHEMA_SOURCE);
}

QString mainDocumentSchemaFile(const QString &fileName)
{
    return publishedSchemaFolder() + u"/ubltr-1.2.1/xsdrt/maindoc/"_s + fileName;
}

QString invoiceSchemaFile()
{
    return mainDocumentSchemaFile(u"UBL-Invoice-2.1.xsd"_s);
}

// The static is built on the first call, safely across threads. If the constructor throws, the
// next call tries again.
const XsdValidator &invoiceValidator()
{
    static const XsdValidator validator(invoiceSchemaFile());
    return validator;
}

const XsdValidator &despatchAdviceValidator()
{
    static const XsdValidator validator(mainDocumentSchemaFile(u"UBL-DespatchAdvice-2.1.xsd"_s));
    return validator;
}

} // namespace vexa::edocuments
