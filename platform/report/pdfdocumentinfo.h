#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace vexa::platform::report {

/// Adds `entries` (a key such as "Subject" and its text) to the document
/// information of the PDF file `fileName`, which QPdfWriter wrote: the
/// writer sets only the title and the creator. The file is updated the way
/// PDF allows, by appending the information's new version with a
/// cross-reference section of its own, so nothing already written moves.
/// Throws UserError when the file cannot be read or written or is not such
/// a PDF.
void addPdfDocumentInfo(const QString &fileName, const QList<std::pair<QByteArray, QString>> &entries);

} // namespace vexa::platform::report
