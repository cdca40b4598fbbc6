/*
 * Declares the enumerations and records exchanged with the e-archive service, together with the
 * mapping between members and wire names. Each mapped record lists its elements once, in a static
 * fields template that hands every name and member to a callback, so the same list can serve a
 * writer and a reader. Derived records call the base's fields before naming their own elements.
 * IIntegrationService uses these types as its parameters and results.
 */
#pragma once

#include "edocuments/services/soapvalues.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

/// The records of the integrator's e-archive service (IIntegrationService)
/// as its messages carry them, apart from the transfer service's even where
/// a name is the same: the members are the wire names, std::optional the
/// optional elements with their presence, and `fields` the order the
/// elements follow, a derived record's inherited elements first.
namespace vexa::edocuments::services::earchive {

// Values count from 0 in the order written here, and the SoapEnum specialisation below spells them
// in the same order.
enum class TransferDocumentDataTypes { XML_INZIP, TXT_INZIP, CSV_INZIP, XLS_INZIP };
// A separate set from the upload types: XML_INZIP is the one name they share, and the positions
// after it mean different formats, such as 1 for TXT_INZIP there and HTML_INZIP here.
enum class DownloadDocumentDataTypes { XML_INZIP, HTML_INZIP, IMAGE_INZIP, PDF_INZIP };
enum class InvoiceTransportationTypes { NONE, ELEKTRONIK, KAGIT };

} // namespace vexa::edocuments::services::earchive

namespace vexa::edocuments::services {

// The specialisation has to stand in the namespace of the SoapEnum template, which is why the
// earchive namespace is closed above and opened again below.
template <>
struct SoapEnum<earchive::TransferDocumentDataTypes>
{
    // Entry n spells the enumerator of value n: names[1] is "TXT_INZIP" and TXT_INZIP is 1. An
    // enumerator added or moved needs the same change at the same place here.
    static constexpr std::array names{"XML_INZIP", "TXT_INZIP", "CSV_INZIP", "XLS_INZIP"};
};
template <>
struct SoapEnum<earchive::DownloadDocumentDataTypes>
{
    static constexpr std::array names{"XML_INZIP", "HTML_INZIP", "IMAGE_INZIP", "PDF_INZIP"};
};
template <>
struct SoapEnum<earchive::InvoiceTransportationTypes>
{
    // NONE stands first because its value is 0; KAGIT, the last, is names[2].
    static constexpr std::array names{"NONE", "ELEKTRONIK", "KAGIT"};
};

} // namespace vexa::edocuments::services

namespace vexa::edocuments::services::earchive {

// The part shared by the uploaded files. FileDataType is a plain member and so has a value in each
// record, while the other three can be absent.
struct TransferFile
{
    TransferDocumentDataTypes FileDataType = TransferDocumentDataTypes::XML_INZIP;
    std::optional<QString> FileNameWithExtension;
    std::optional<QByteArray> BinaryData;
    std::optional<QString> BinaryDataHash;

    // R is deduced from the argument, so one list accepts a const record to be written out and a
    // mutable one to be filled in. The order of the calls is the order of the elements, so a new
    // member needs its line at the right place.
    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("FileDataType", r.FileDataType);
        field("FileNameWithExtension", r.FileNameWithExtension);
        field("BinaryData", r.BinaryData);
        field("BinaryDataHash", r.BinaryDataHash);
    }
};

struct EArchiveTransferFile : TransferFile
{
    /// Item element "string".
    std::optional<QList<QString>> ReceiverMailTargetAddresses;
    // This member and the two flags after it are not optional: a record left untouched still
    // carries NONE and false for them.
    InvoiceTransportationTypes InvoiceTransportationType = InvoiceTransportationTypes::NONE;
    bool IsInvoiceCreatedAtDelivery = false;
    bool IsInternetSalesInvoice = false;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        // The callback is passed on as an lvalue and not forwarded, because it is used again
        // below. This fields hides the inherited one, so without this call the four file elements
        // would be left out; with it, eight are visited.
        TransferFile::fields(r, field);
        field("ReceiverMailTargetAddresses", r.ReceiverMailTargetAddresses, "string");
        field("InvoiceTransportationType", r.InvoiceTransportationType);
        field("IsInvoiceCreatedAtDelivery", r.IsInvoiceCreatedAtDelivery);
        field("IsInternetSalesInvoice", r.IsInternetSalesInvoice);
    }
};

// Adds no members, so the inherited fields serves it and visits the four file elements. Being a
// type of its own, it cannot be passed where an EArchiveTransferFile is expected.
struct EArchiveZReportFile : TransferFile
{
};

struct OperationResult
{
    // Starts as false, so a result that was never filled in reads as a failure;
    // transferArchivePackage relies on this flag and not on the mere presence of the record.
    bool OperationCompleted = false;
    std::optional<QString> Description;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("OperationCompleted", r.OperationCompleted);
        field("Description", r.Description);
    }
};

// Visits three elements: the flag, the description and then the identifier. That identifier is
// what GetTransferFileStatus takes to ask about the package later.
struct TransferResult : OperationResult
{
    /// The service's identifier of an accepted package.
    std::optional<QString> TransferFileUniqueId;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        OperationResult::fields(r, field);
        field("TransferFileUniqueId", r.TransferFileUniqueId);
    }
};

struct DownloadFile
{
    std::optional<QString> FileName;
    std::optional<QString> FileExtension;
    std::optional<QString> FileHash;
    /// A zip holding the invoice's copy.
    std::optional<QByteArray> FileData;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("FileName", r.FileName);
        field("FileExtension", r.FileExtension);
        field("FileHash", r.FileHash);
        field("FileData", r.FileData);
    }
};

// A result can be present without a file: DownloadFile_ is optional and readiness has its own
// flag, so both need checking before the bytes are used.
struct DownloadResult
{
    std::optional<QString> ReferenceCode;
    bool DownloadFileReady = false;
    std::optional<QString> DownloadDescription;
    // The trailing underscore keeps the member from hiding the type DownloadFile that its own
    // declaration uses. The wire name given in fields has no underscore.
    std::optional<DownloadFile> DownloadFile_;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("ReferenceCode", r.ReferenceCode);
        field("DownloadFileReady", r.DownloadFileReady);
        field("DownloadDescription", r.DownloadDescription);
        field("DownloadFile", r.DownloadFile_);
    }
};

/// The integrator's state of a package or an invoice.
struct DocumentQueryResult
{
    int StateCode = 0;
    std::optional<QString> StateName;
    std::optional<QString> StateDescription;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("StateCode", r.StateCode);
        field("StateName", r.StateName);
        field("StateDescription", r.StateDescription);
    }
};

// Carries three independent states: the invoice's own, inherited from DocumentQueryResult, that of
// the report and that of the mail. Its fields visits eight elements, three inherited, three for
// the report and two for the mail.
struct EArchiveInvoiceQueryResult : DocumentQueryResult
{
    /// The report to the tax administration.
    int GIBReportStateCode = 0;
    std::optional<QString> GIBReportStateName;
    std::optional<QString> GIBReportUUID;
    /// The mail to the buyer.
    int MailStateCode = 0;
    std::optional<QString> MailStateName;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        DocumentQueryResult::fields(r, field);
        field("GIBReportStateCode", r.GIBReportStateCode);
        field("GIBReportStateName", r.GIBReportStateName);
        field("GIBReportUUID", r.GIBReportUUID);
        field("MailStateCode", r.MailStateCode);
        field("MailStateName", r.MailStateName);
    }
};

// Has the same three report members as the invoice's result but no mail state. It derives from
// DocumentQueryResult directly, so the two types do not convert into each other.
struct EArchiveZReportQueryResult : DocumentQueryResult
{
    int GIBReportStateCode = 0;
    std::optional<QString> GIBReportStateName;
    std::optional<QString> GIBReportUUID;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        DocumentQueryResult::fields(r, field);
        field("GIBReportStateCode", r.GIBReportStateCode);
        field("GIBReportStateName", r.GIBReportStateName);
        field("GIBReportUUID", r.GIBReportUUID);
    }
};

struct TransferQueryResult : DocumentQueryResult
{
    /// Nillable: a nil element leaves it empty.
    std::optional<QDateTime> InsertTime;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        // The three state elements come first and InsertTime is the fourth.
        DocumentQueryResult::fields(r, field);
        field("InsertTime", r.InsertTime);
    }
};

/// The detail of the service's fault, whose two elements are unqualified.
struct IntegrationServiceFaultType
{
    // Both members are optional; IIntegrationService::result turns a missing one into an empty
    // string when it builds the IntegrationServiceFault.
    std::optional<QString> FaultCode;
    std::optional<QString> FaultDescription;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("FaultCode", r.FaultCode);
        field("FaultDescription", r.FaultDescription);
    }
};

} // namespace vexa::edocuments::services::earchive
