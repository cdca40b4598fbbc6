#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vexa::edocuments {

/// Runs the revenue administration's published UBL-TR schematron rules
/// (edocuments/schemas/schematron/, unchanged) over documents with Saxon-HE
/// (XSLT 2.0; Debian's libsaxonhe-java and a Java runtime): the rules are
/// compiled once by the ISO schematron skeleton into a stylesheet, which one
/// run of Saxon then applies to many documents, since Java starts slowly.
/// For the tests and scripts/ubl-check.sh; the program itself checks what it
/// sends against the schema (XsdValidator).
class SchematronCheck
{
public:
    /// Whether Java and Saxon-HE are installed.
    static bool available();

    /// Compiles the rules into `workFolder` (made when missing); UserError
    /// with Saxon's words when a step fails.
    explicit SchematronCheck(const QString &workFolder);

    /// The failed rules of each document, by its path: each the rule's test,
    /// " @ " and the node it failed at, then " : " and the rule's text; an
    /// empty list for a document that passes. UserError when Saxon fails.
    /// `type` is the rules' kind of document where it is not the e-invoice:
    /// "earchive" for e-archive invoices.
    QHash<QString, QStringList> check(const QStringList &documents, const QString &type = {}) const;

    /// The compiled stylesheet.
    QString stylesheet() const { return m_stylesheet; }

private:
    QString m_folder;
    QString m_stylesheet;
};

/// The failed rules of one SVRL report (the schematron's output), as
/// SchematronCheck::check gives them.
QStringList failedRules(const QByteArray &svrl);

} // namespace vexa::edocuments
