#pragma once

#include "edocuments/common/xmlnames.h"
#include "edocuments/incoming/incomingdraft.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>

#include <pugixml.hpp>

/// The received document as XML: loaded under the limits a document from
/// outside the firm is read with, and flattened into the lines the incoming
/// windows show.
namespace vexa::edocuments {

/// Loads `xml` into `document`: nothing above MaxReceivedDocumentBytes, no
/// document type declaration (a DTD could define entities or name files),
/// well formed, its root the UBL `Invoice` (a waybill: `DespatchAdvice`) in
/// its namespace. No entity but XML's own is replaced and nothing is
/// fetched. UserError with the reason otherwise.
void loadReceivedXml(pugi::xml_document &document, ReceivedKind kind, const QByteArray &xml);

/// Whether `uuid` may name a stored document and its file: letters and
/// digits of ASCII and dashes, 1 to 64 of them.
bool isValidReceivedUuid(const QString &uuid);
/// `uuid` when it is valid; UserError otherwise.
QString checkedReceivedUuid(const QString &uuid);

/// The root word of the document lines: "Invoice", "DespatchAdvice".
QString rootWord(ReceivedKind kind);

/// The document's values as "key=value" lines in document order, each key
/// the root word, the top-level element above the value (for a value of
/// the top level, the name of the document's first child), the value's
/// parent and the value, by local names; an attribute `currencyID` or
/// `unitCode` that is not blank gives a line of its own before its
/// element's. A key repeats for every element of its place.
QStringList flattenedLines(const pugi::xml_document &document, ReceivedKind kind);

} // namespace vexa::edocuments
