#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}

/// A received e-invoice or e-waybill read into the draft of a purchase
/// document, and that draft saved (docs/edocuments.md, "Received
/// documents"). Headless: the incoming windows show the draft and call the
/// save; nothing here asks or shows anything.
namespace vexa::edocuments {

/// Which incoming window a document belongs to.
enum class ReceivedKind {
    Invoice, ///< an e-invoice: `STKFIS`, root word "Invoice"
    Waybill, ///< an e-waybill: `IRSM`, root word "DespatchAdvice"
};

/// The largest received document read (bytes); a larger one is refused.
inline constexpr qsizetype MaxReceivedDocumentBytes = 20 * 1024 * 1024;

/// The draft of one received document. The three datasets carry the
/// columns of their tables (`KART`, `STKFIS` or `IRSM`, `STOKHAR`, from the
/// dictionary) and are open after a reading; a grid shows them as any
/// dataset. The draft lives until the next reading replaces it.
struct IncomingDraft
{
    IncomingDraft();
    ~IncomingDraft();
    IncomingDraft(IncomingDraft &&) noexcept;
    IncomingDraft &operator=(IncomingDraft &&) noexcept;

    ReceivedKind kind = ReceivedKind::Invoice;
    /// The supplier's new account card: one row when no account has the
    /// supplier's tax number, none when one has.
    std::unique_ptr<platform::MemoryDataset> qKart;
    /// The header: one row (`STKFIS` for an invoice, `IRSM` for a waybill),
    /// its totals as the totals engine gives them.
    std::unique_ptr<platform::MemoryDataset> qStkfis;
    /// The lines (`STOKHAR`), one per line element, in document order,
    /// priced by the totals engine.
    std::unique_ptr<platform::MemoryDataset> qStokHar;

    /// "Cari kart mevcut" or "Yeni cari kart açılacak".
    QString accountState;
    /// The account code found or proposed (the window's `edKodu`).
    QString accountCode;
    /// The supplier's tax number as the document gives it (`edVno`).
    QString taxNumber;
    /// The document's values as "key=value" lines in document order
    /// (the window's `Memo1`).
    QStringList documentLines;
    /// The received document's bytes as read.
    QByteArray xml;
    /// The document's UUID, validated: letters, digits and dashes only.
    QString uuid;

    /// Whether a reading filled the draft.
    bool isRead() const;
};

/// The flattening of a received document into "key=value" lines under the
/// root word of `kind`. Refuses (UserError) what `readReceivedDocument`
/// refuses about the XML itself.
QStringList receivedDocumentLines(ReceivedKind kind, const QByteArray &xml);

/// Reads the received document `xml` of UUID `uuid` into a draft: the
/// chosen document kind `chosenKind` ("Alış", "İade alınan", "Gider
/// Faturası") and the depot `depot` go on the header and the lines.
/// Writes nothing. A document above MaxReceivedDocumentBytes, one that
/// declares a DTD, one that is not well formed, a UUID other than letters,
/// digits and dashes, a required number, date or time that does not read:
/// UserError with the reason (the window puts its own words before it).
IncomingDraft readReceivedDocument(core::Session &session, ReceivedKind kind, const QByteArray &xml,
                                   const QString &uuid, const QString &chosenKind, const QString &depot);

/// The window's values when "Kaydet" is pressed.
struct SaveRequest
{
    /// The current list row's UUID (`GUID`) and stored key (`FISNO` text,
    /// blank when none).
    QString listUuid;
    QString listKey;
    /// `edKodu`, `edDepo`, `edTur` at the moment of saving.
    QString accountCode;
    QString depot;
    QString kind;
};

/// The checks before saving, after the window's own of a current list row:
/// the row already stored, no account code, no depot, a kind that is none of
/// the purchase kinds, a list row other than the document read. The
/// message to show (invoice or waybill wording), or none when the draft
/// may be saved.
std::optional<QString> saveRefusal(const IncomingDraft &draft, const SaveRequest &request);

/// The question asked before saving: the UUID, a line break, and
/// "Referans numaralı fatura <kind> olarak kaydedilecektir. Devam?"
/// (waybill: "… irsaliye …").
QString saveQuestion(const IncomingDraft &draft, const SaveRequest &request);

/// Stores the draft as a purchase document in one transaction: the header
/// with a new key, the lines each with a new key, the new account card when
/// the draft has one and no card has the request's code, and the log row
/// 200 ("FATURA ALINDI", "İRSALİYE ALINDI"). A document of the draft's UUID
/// stored meanwhile (another workstation, a stale list) is refused
/// (UserError "Fatura daha önce kaydedilmiş" / "İrsaliye daha önce
/// kaydedilmiş") and nothing is written. Returns the new key. Errors are
/// thrown; nothing of the document stays then.
double saveReceivedDocument(core::Session &session, const IncomingDraft &draft, const SaveRequest &request);

/// Stores the received XML as UUID.xml in `folder` (the "gelen" folder),
/// replacing an older copy; returns its path. UserError when the draft's
/// UUID is not letters, digits and dashes, or the file cannot be written.
/// Called after saveReceivedDocument: a failure here leaves the document
/// stored (see copyFailureText).
QString storeReceivedCopy(const IncomingDraft &draft, const QString &folder);

/// "Fatura oluşturulamadı." / "İrsaliye oluşturulamadı." and the error.
QString saveFailureText(ReceivedKind kind, const QString &error);
/// "Oluşan faturayı kaydediniz. Evrak No: " / "Oluşan irsaliyeyi
/// kaydediniz. Evrak No: " and the document's number.
QString savedNotice(const IncomingDraft &draft);
/// The warning when the document was stored but its copy was not: the
/// document's number and key, and the error.
QString copyFailureText(const IncomingDraft &draft, double key, const QString &error);

} // namespace vexa::edocuments
