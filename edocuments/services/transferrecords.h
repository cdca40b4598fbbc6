/*
 * Plain data records for the requests and answers of the document-transfer service, with the
 * enumerations they use and their wire names. A record lists its elements once in a static
 * fields() template, which calls a visitor with a wire name and a member. SoapWriter as the
 * visitor writes the members out in that order; SoapReader fills them by name. Members that are
 * not optional start from a default, which remains when an answer lacks the element.
 */
#pragma once

#include "edocuments/services/soapvalues.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

/// The records of the integrator's document-transfer service
/// (ITransferDocumentService) as its messages carry them: the members are
/// the wire names (a trailing "_" where the name would clash, the wire
/// lacking it), std::optional the optional elements with their presence,
/// and `fields` the order the elements follow.
namespace vexa::edocuments::services {

// The ordinals are indexes into the names below, so a member added or moved here must be added or
// moved there too: UblTr is 2 and names[2] is "UblTr". configuredDocumentType() matches the
// installation's setting against the same names.
enum class DocumentType { Xls, Xml, UblTr, UblTrWithSignature, Csv, Txt, SAP };
template <>
struct SoapEnum<DocumentType>
{
    // Names are compared exactly, so "ubltr" matches no member and ends in a UserError.
    static constexpr std::array names{"Xls", "Xml", "UblTr", "UblTrWithSignature", "Csv", "Txt", "SAP"};
};

/// "Rejectted", as the service writes it.
enum class InvoiceResponseCode { None, WaitApprove, Accepted, Rejectted };
template <>
struct SoapEnum<InvoiceResponseCode>
{
    // SoapReader casts the index of the matching name back to the member: "Accepted" is found at 2
    // and becomes InvoiceResponseCode(2). Correcting the spelling of the last name would make a
    // rejected invoice's answer unreadable.
    static constexpr std::array names{"None", "WaitApprove", "Accepted", "Rejectted"};
};

// waybillVerdict() has a text for the last four members; None and Created give an empty one.
enum class DespatchResponseCode {
    None,
    Created,
    CompletelyAccepted,
    CompletelyRejected,
    CompletelyAcceptedWithComplaint,
    PartiallyAccepted,
};
template <>
struct SoapEnum<DespatchResponseCode>
{
    // The order must follow the enumeration, as nothing but the position ties a name to its
    // member.
    static constexpr std::array names{"None",
                                      "Created",
                                      "CompletelyAccepted",
                                      "CompletelyRejected",
                                      "CompletelyAcceptedWithComplaint",
                                      "PartiallyAccepted"};
};

/// A package to send: the zip of one document.
struct TransferDocument
{
    std::optional<QString> UUID;
    std::optional<QString> FileName;
    // Raw zip bytes in memory; the writer puts them on the wire as base64.
    std::optional<QByteArray> BinaryDataArray;
    // The digest belongs to the bytes in BinaryDataArray, not to their base64 text;
    // transferPackage() takes both from the same PackageTransfer.
    std::optional<QString> BinaryDataHash;
    // The underscore keeps the member from hiding the enumeration of the same name inside the
    // struct. It is written even when nobody set it, so "Xls" would go out if transferPackage()
    // did not assign the configured type.
    DocumentType DocumentType_ = DocumentType::Xls;
    // Left without a value when there is no alias, so that the element is omitted rather than sent
    // empty.
    std::optional<QString> Alias;
    bool IsDirectSend = false;

    // R is deduced as const when writing and as non-const when reading, so one list serves both
    // directions. Reordering the calls changes the message sent; reading looks elements up by name
    // and does not depend on it.
    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("UUID", r.UUID);
        field("FileName", r.FileName);
        field("BinaryDataArray", r.BinaryDataArray);
        field("BinaryDataHash", r.BinaryDataHash);
        field("DocumentType", r.DocumentType_);
        field("Alias", r.Alias);
        field("IsDirectSend", r.IsDirectSend);
    }
};

struct OperationResult
{
    // Stays false when the answer lacks the element, so transferPackage() then reports the
    // transfer as not completed.
    bool OperationCompleted = false;
    int Code = 0;
    std::optional<QString> Name_;
    std::optional<QString> Description;
    // Used as the outcome's UUID when the package itself carried none.
    std::optional<QString> InvoiceUUID;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("OperationCompleted", r.OperationCompleted);
        field("Code", r.Code);
        field("Name", r.Name_);
        field("Description", r.Description);
        field("InvoiceUUID", r.InvoiceUUID);
    }
};

struct InvoiceStatusData
{
    std::optional<QString> InvoiceUUID;
    // 0 when the answer has no such element. invoiceCode() compares it as decimal text with the
    // last logged code.
    int InvoiceStatusCode = 0;
    std::optional<QString> InvoiceStatusName;
    std::optional<QString> InvoiceStatusDescription;
    // An absent element reads as None, while a name missing from SoapEnum makes the whole answer
    // unreadable.
    InvoiceResponseCode InvoiceResponseStatus = InvoiceResponseCode::None;
    std::optional<QString> InvoiceResponseNote;
    // The date members of this record are kept as the text received, so an unusual date format
    // cannot make the answer unreadable.
    std::optional<QString> InvoiceSuccessDateTime;
    std::optional<QString> InvoiceEnvelopeNumber;
    std::optional<QString> InvoiceEnvelopeDateTime;
    std::optional<QString> InvoiceEnvelopeGibResultCode;
    std::optional<QString> InvoiceEnvelopeGibResultDesc;
    std::optional<QString> GtbReferenceNumber;
    std::optional<QString> GtbGcbTescilNo;
    std::optional<QString> GtbFiiliIhracatTarihi;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("InvoiceUUID", r.InvoiceUUID);
        field("InvoiceStatusCode", r.InvoiceStatusCode);
        field("InvoiceStatusName", r.InvoiceStatusName);
        field("InvoiceStatusDescription", r.InvoiceStatusDescription);
        field("InvoiceResponseStatus", r.InvoiceResponseStatus);
        field("InvoiceResponseNote", r.InvoiceResponseNote);
        field("InvoiceSuccessDateTime", r.InvoiceSuccessDateTime);
        field("InvoiceEnvelopeNumber", r.InvoiceEnvelopeNumber);
        field("InvoiceEnvelopeDateTime", r.InvoiceEnvelopeDateTime);
        field("InvoiceEnvelopeGibResultCode", r.InvoiceEnvelopeGibResultCode);
        field("InvoiceEnvelopeGibResultDesc", r.InvoiceEnvelopeGibResultDesc);
        field("GtbReferenceNumber", r.GtbReferenceNumber);
        field("GtbGcbTescilNo", r.GtbGcbTescilNo);
        field("GtbFiiliIhracatTarihi", r.GtbFiiliIhracatTarihi);
    }
};

// The waybill counterpart of InvoiceStatusData, with a response enumeration of its own because a
// waybill can also be accepted in part or with a complaint.
struct DespatchStatusData
{
    std::optional<QString> DespatchUUID;
    int DespatchStatusCode = 0;
    std::optional<QString> DespatchStatusName;
    std::optional<QString> DespatchStatusDescription;
    DespatchResponseCode DespatchResponseStatus = DespatchResponseCode::None;
    std::optional<QString> DespatchResponseNote;
    // Kept as text, like the envelope date below, and not parsed as a date-time.
    std::optional<QString> DespatchSuccessDateTime;
    std::optional<QString> DespatchEnvelopeNumber;
    std::optional<QString> DespatchEnvelopeDateTime;
    std::optional<QString> DespatchEnvelopeGibResultCode;
    std::optional<QString> DespatchEnvelopeGibResultDesc;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("DespatchUUID", r.DespatchUUID);
        field("DespatchStatusCode", r.DespatchStatusCode);
        field("DespatchStatusName", r.DespatchStatusName);
        field("DespatchStatusDescription", r.DespatchStatusDescription);
        field("DespatchResponseStatus", r.DespatchResponseStatus);
        field("DespatchResponseNote", r.DespatchResponseNote);
        field("DespatchSuccessDateTime", r.DespatchSuccessDateTime);
        field("DespatchEnvelopeNumber", r.DespatchEnvelopeNumber);
        field("DespatchEnvelopeDateTime", r.DespatchEnvelopeDateTime);
        field("DespatchEnvelopeGibResultCode", r.DespatchEnvelopeGibResultCode);
        field("DespatchEnvelopeGibResultDesc", r.DespatchEnvelopeGibResultDesc);
    }
};

/// The answer to a received invoice.
struct InvoiceResponseData
{
    std::optional<QString> InvoiceUUID;
    // Not optional, so a record whose response was never set is sent with "None".
    InvoiceResponseCode InvoiceResponseCode_ = InvoiceResponseCode::None;
    std::optional<QString> InvoiceResponseNote;
    bool IsDirectSend = false;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("InvoiceUUID", r.InvoiceUUID);
        field("InvoiceResponseCode", r.InvoiceResponseCode_);
        field("InvoiceResponseNote", r.InvoiceResponseNote);
        field("IsDirectSend", r.IsDirectSend);
    }
};

/// One entry of the registered-taxpayer directory.
struct CustomerData
{
    std::optional<QString> IdentifierNumber;
    std::optional<QString> Alias;
    std::optional<QString> Title;
    std::optional<QString> Type_;
    // An absent element leaves a null QDateTime; one that is present but empty or malformed
    // throws.
    QDateTime RegisterTime;
    /// Nillable: a nil element leaves it empty.
    std::optional<QDateTime> AliasCreationTime;
    // Free text here, unlike the member of the same name in TransferDocument, so a value outside
    // the DocumentType names is read without an error.
    std::optional<QString> DocumentType_;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("IdentifierNumber", r.IdentifierNumber);
        field("Alias", r.Alias);
        field("Title", r.Title);
        field("Type", r.Type_);
        field("RegisterTime", r.RegisterTime);
        field("AliasCreationTime", r.AliasCreationTime);
        field("DocumentType", r.DocumentType_);
    }
};

/// The detail of the service's fault, whose two elements are unqualified.
struct ServiceFaultType
{
    // A reader for this record needs an empty namespace, because childElement() compares
    // namespaces for equality and an unqualified element has none.
    int Code = 0;
    std::optional<QString> Message_;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("Code", r.Code);
        field("Message", r.Message_);
    }
};

} // namespace vexa::edocuments::services
