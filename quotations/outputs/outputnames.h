#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// How an output joins the parts of its name: the grouped PDF puts "_"
/// between them and appends the revision (with TEKDOCFMTREV), the Word
/// documents join them directly and append it, the PDF and Excel outputs
/// join them directly and never append it.
enum class OutputNaming { Grouped, Word, Plain };

/// What a quotation's output name is made of: its header's values.
struct OutputNameParts
{
    QString evrakNo;
    QString konu;
    QString kodu;
    QString firma;
    QString revNo;
};

/// The name by `format` (TEKDOCFMT: "EVRAKNO", "TEKLIFKONU", "KODU+EVRAKNO",
/// "FIRMA+EVRAKNO" with the firm's first 30 characters; anything else the
/// account code). Each part is made fit for a file name (DosyaAdiTemizle),
/// so no part names a folder.
QString outputName(const QString &format, bool withRevision, const OutputNameParts &parts, OutputNaming naming);
/// The same from the parameters and the header of the quotation.
QString outputName(core::Session &session, const platform::Dataset &header, OutputNaming naming);

/// The addresses a quotation's output is mailed to: the contact's GEMAIL,
/// else EMAIL, and EMAIL2, the non-empty ones joined by ";".
QString quotationMailAddress(const platform::Dataset &header);
/// The account's EMAIL and EMAIL2, the non-empty ones joined by ";".
QString accountMailAddress(const platform::Dataset &account);

} // namespace vexa::quotations
