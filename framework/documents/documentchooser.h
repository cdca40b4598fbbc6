#pragma once

#include "framework/documents/documentsenderkinds.h"
#include "framework/documents/documentstore.h"
#include "framework/forms/liststatement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// What the caller of the template chooser says of the document it is about
/// to write, under the chooser's property names.
struct ChooserRequest
{
    /// The sending form's kind ("Tfteklif"): its key column and templates.
    QString senderKind;
    /// "doc" ("docx"), "xls" ("xlsx", "xlsm") or "fr3" (a report printed to PDF).
    QString cExt;
    QVariant nMasterFisNo;
    double nPrjNo = 0;
    QString cpKodu;
    /// The output is a quotation's cost study.
    bool lMaliyet = false;
    /// The output is an automatic quotation.
    bool lOtoTeklif = false;
    /// A template name that overrides the kind's.
    QString cDefSablon;
};

/// The template chooser without its window: which documents of the record
/// it lists, which template it proposes, and how it registers the output
/// file in the store.
class DocumentChooser
{
public:
    DocumentChooser(core::Session &session, ChooserRequest request);

    const ChooserRequest &request() const { return m_request; }
    /// The BELGE column of the record's key; blank when the kind has none.
    const QString &keyColumn() const { return m_keyColumn; }
    QVariant keyValue() const;
    /// The record's stored documents, in DOCNO order; none without a key column.
    std::optional<SqlStatement> listStatement() const;
    /// The template's name, and its full path (empty unless both the name
    /// and the template folder are known).
    const QString &templateName() const { return m_templateName; }
    const QString &templatePath() const { return m_templatePath; }
    /// The file dialog's filter for a template of this kind of output.
    QString templateFilter() const;

    /// The typed name of the output, trimmed, with the output's extension
    /// (".pdf" for a report) when it does not end in it.
    QString outputName(const QString &typed) const;
    /// Whether `name` is the name of a template of any kind (every template
    /// parameter's value, compared ignoring case).
    bool isTemplateName(const QString &name) const;
    /// Registers the output `name` in the store for the record, with the
    /// project and personnel codes, stored without the folder question (so
    /// a quotation's goes into its user's folders). The caller writes the
    /// file at the path. With DocumentRow::NotInserted only the path is
    /// found, for an output registered once it is written.
    StoredDocument registerOutput(const QString &name, DocumentRow row = DocumentRow::Inserted) const;

private:
    core::Session &m_session;
    ChooserRequest m_request;
    std::optional<DocumentSenderKind> m_kind;
    QString m_keyColumn;
    QString m_templateName;
    QString m_templatePath;
};

} // namespace vexa::framework
