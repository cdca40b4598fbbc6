#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace vexa::edocuments {

/// Validates documents against an XML schema read once from the program's
/// files. Nothing is fetched from the network and no entity is expanded: a
/// document that declares a DTD is refused, and the schema's own includes
/// and imports are read only from its folder. One validator serves any
/// number of documents, also from several threads.
class XsdValidator
{
public:
    /// Reads the schema `schemaFile` and what it includes; UserError naming
    /// the file when it cannot be read or is no schema.
    explicit XsdValidator(const QString &schemaFile);
    ~XsdValidator();
    XsdValidator(const XsdValidator &) = delete;
    XsdValidator &operator=(const XsdValidator &) = delete;

    /// The faults of `document`, each "line N: text"; empty when it is valid.
    /// A text that is no well-formed XML, or that declares a DTD, gives its
    /// fault too.
    QStringList validate(const QByteArray &document) const;
    /// validate() of the file's bytes; UserError when it cannot be read.
    QStringList validateFile(const QString &path) const;

private:
    struct Schema;
    std::unique_ptr<Schema> m_schema;
};

/// The folder of the published UBL-TR schemas and schematron files the
/// program ships (edocuments/schemas/): beside the program, else in the
/// source tree it was built from.
QString publishedSchemaFolder();
/// The UBL-TR 1.2.1 schema of a main document of that folder, by its file
/// name ("UBL-Invoice-2.1.xsd").
QString mainDocumentSchemaFile(const QString &fileName);
/// The invoice schema, UBL-Invoice-2.1.xsd.
QString invoiceSchemaFile();
/// One validator of the invoice schema for the whole program, read on first
/// use.
const XsdValidator &invoiceValidator();
/// One validator of the despatch advice schema, UBL-DespatchAdvice-2.1.xsd,
/// read on first use.
const XsdValidator &despatchAdviceValidator();

} // namespace vexa::edocuments
