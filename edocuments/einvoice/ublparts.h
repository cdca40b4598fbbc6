#pragma once

#include "edocuments/einvoice/xmllines.h"

#include <QDateTime>
#include <QStringList>

#include <array>

namespace vexa::core {
class Session;
struct TextParameter;
struct Formats;
} // namespace vexa::core

namespace vexa::edocuments {

class SourceRow;

// The parts the UBL-TR documents (the invoice, the despatch advice) write alike.

/// A date the database holds that is a day (not empty, not the zero day).
bool isDay(const QDateTime &value);
/// A balance as the documents' references carry it: "(B) 1234.50 TL" when
/// owed, else "(A) …".
QString balanceText(const core::Formats &formats, double balance);
/// The design's stylesheet: the first of `stylesheets`, or for the design
/// numbers 2 to 4 the one of that number; a file that is named but missing
/// is added to `warnings` (" dosyası bulunamadı") and left out.
QString designFile(core::Session &session, const std::array<core::TextParameter, 4> &stylesheets, int design,
                   QStringList &warnings);
/// The design file as an additional reference with the file in Base64,
/// named `evrakNo` and ".XSLT".
void designReference(XmlLines &xml, const QString &design, const QString &issueDate, const QString &evrakNo);
/// An additional reference whose type line is fixed ("</cbc:DocumentType >").
void reference(XmlLines &xml, const QString &id, const QString &issueDate, const char *typeLine);
/// An additional reference of a fixed id line and a text as its type.
void textReference(XmlLines &xml, const char *idLine, const QString &issueDate, const QString &text);
/// "VKN" for a tax number, "TCKN" for a person's 11-digit identity number.
QString identityScheme(bool person);
void person(XmlLines &xml, const QString &name);
void taxOffice(XmlLines &xml, const QString &office);
void identification(XmlLines &xml, const QString &scheme, const QString &id);
void country(XmlLines &xml, const QString &name);
bool firmIsPerson(const SourceRow &firm);
/// The firm's own address (SERVIS), in Turkey.
void firmAddress(XmlLines &xml, const SourceRow &firm);
/// The unit price of the document line `line` (number `number`) in a
/// document in the local currency: a line in another currency (DOVKUR
/// neither 0 nor 1) its local amount TUTARTL by its quantity, rounded to
/// BFiyatDec; else its FIYAT. UserError for such a line of quantity 0.
QString localLinePrice(const core::Formats &formats, const SourceRow &line, int number);
/// The place of the integrator's signature: the schemas require the
/// element, the integrator fills in the signature itself.
void signature(XmlLines &xml, const SourceRow &firm);
/// The firm as a party's content: its identifications, name, address, tax
/// office and, for a person firm, the person.
void firmParty(XmlLines &xml, const SourceRow &firm);

/// What a document's closing references carry.
struct ClosingReferences
{
    QString design;
    QString issueDate;
    QString evrakNo;
    QDate day;
    double balanceBefore = 0;
    double balance = 0;
    QString plate;
};
/// The references after a document's own (the design's when there is one,
/// the dollar's and euro's rates of the day, the account's balance before
/// and after, the plate), the signature and the firm as the supplier party
/// under `supplierTag`.
void closingReferencesAndSupplier(XmlLines &xml, core::Session &session, const core::Formats &formats,
                                  const ClosingReferences &references, const SourceRow &firm, const char *supplierTag);

} // namespace vexa::edocuments
