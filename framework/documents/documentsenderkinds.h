#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::framework {

/// A template a kind of output starts from: the value of a parameter, or a
/// file name of its own.
struct TemplateName
{
    QString parameter;
    QString fileName;

    static TemplateName ofParameter(const QString &key) { return {key, QString()}; }
    static TemplateName ofFile(const QString &name) { return {QString(), name}; }
    bool isSet() const { return !parameter.isEmpty() || !fileName.isEmpty(); }
};

/// What the template chooser (Tfbelgesec) knows of the record it writes a
/// document for: the BELGE column that holds the record's key, and the
/// template of each kind of output.
struct DocumentSenderKind
{
    /// Where the key value comes from.
    enum class Key {
        /// The record's key (`nMasterFisNo`).
        Record,
        /// The personnel code (`cpKodu`).
        PersonnelCode,
    };

    /// Blank: the chooser lists nothing and the document has no owner.
    QString keyColumn{};
    Key key = Key::Record;
    TemplateName word{};
    TemplateName excel{};
    /// A report template printed to PDF.
    TemplateName report{};
    /// The report template of an automatic quotation, when it has its own.
    TemplateName automaticReport{};
};

/// The sender kinds of the template chooser by the sending form's kind (its
/// class name, "Tfteklif"), a part of the application's registry: the
/// subsystem that owns a sending form registers its kind. The cost study of
/// a quotation is the kind CostStudy, which the chooser tries first for an
/// output of a cost study, whatever the sender.
///
///     registry.part<DocumentSenderKinds>().registerKind("Tfsiparis",
///         {.keyColumn = "SIPNO", .word = TemplateName::ofParameter("SIPDOCSABLON")});
class DocumentSenderKinds
{
public:
    static inline const QString CostStudy = QStringLiteral("cost study");

    void registerKind(const QString &sender, const DocumentSenderKind &kind);
    std::optional<DocumentSenderKind> find(const QString &sender) const;
    /// The senders that have a kind, in no order.
    QStringList senders() const { return m_kinds.keys(); }

private:
    QHash<QString, DocumentSenderKind> m_kinds;
};

} // namespace vexa::framework
