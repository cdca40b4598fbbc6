#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

/// How an output joins the parts of its name: the grouped PDF puts "_"
/// between them and appends the revision, the Word documents join them
/// directly and append it, the PDF and Excel outputs join them directly and
/// never append it.
enum class OutputNaming { Grouped, Word, Plain };

/// What a document's output name is made of: its header's values. A
/// document without a subject or a firm name in its names leaves them
/// unset, and a format naming them gives the account code.
struct OutputNameParts
{
    // Braced, so that a document's parts written with designated
    // initialisers may leave the others out.
    QString evrakNo{};
    std::optional<QString> konu{};
    QString kodu{};
    std::optional<QString> firma{};
    QString revNo{};
};

/// The name by `format` (the document's *DOCFMT parameter: "EVRAKNO",
/// "TEKLIFKONU", "KODU+EVRAKNO", "FIRMA+EVRAKNO" with the firm's first 30
/// characters; anything else the account code). Each part is made fit for
/// a file name (DosyaAdiTemizle), so no part names a folder.
QString outputName(const QString &format, bool withRevision, const OutputNameParts &parts, OutputNaming naming);

/// The non-empty addresses of `addresses`, trimmed and joined by ";".
QString joinedAddresses(const QStringList &addresses);
/// The account's EMAIL and EMAIL2, the non-empty ones joined by ";".
QString accountMailAddress(const platform::Dataset &account);
/// The trimmed text of the current row's `name`; empty without a row or
/// such a field.
QString rowText(const platform::Dataset &data, const QString &name);

} // namespace vexa::printing
