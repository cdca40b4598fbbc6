#pragma once

#include <QList>
#include <QString>
#include <span>

namespace vexa::core {
class Session;
}

namespace vexa::ledger {

class PostingList;
class PostingLog;
class VoucherAssembly;
enum class PostingRule;

/// How a rule numbers the links of its lines: once per record (both lines
/// take the number), before each line, or once per voucher of movements.
enum class LinkNumbering { PerRecord, PerLine, PerVoucher };

/// The document fields of a posted line (BELGETURU, BELGETURUACIK, ODEMETURU).
struct DocumentFields
{
    QString BELGETURU;
    QString BELGETURUACIK;
    QString ODEMETURU;
};

/// A member of the family of posting rules of the records other than
/// invoices (the stamped table and source letter are its kind's): its
/// fixed voucher type (empty where the record decides), the prefix of its
/// line texts, its document fields by voucher type and its link numbering.
struct RecordPostingRule
{
    PostingRule rule;
    QString voucherType;
    QString prefix;
    /// Types "52" and "53", and "54" (debit line; `journalCreditText` the
    /// BELGETURUACIK of the credit line where it differs).
    DocumentFields receipt;
    DocumentFields payment;
    DocumentFields journal;
    QString journalCreditText;
    LinkNumbering links;
};

std::span<const RecordPostingRule> recordPostingRules();
const RecordPostingRule &recordPostingRule(PostingRule rule);

/// How a bank movement of a journal voucher posts by its ISLEMTUR: the bank
/// debited (else credited) and the line's BELGETURUACIK.
struct BankPostingKind
{
    QString ISLEMTUR;
    bool bankDebit;
    QString text;
};
std::span<const BankPostingKind> bankPostingKinds();
/// The link module of a bank movement's counter side without account or
/// counter bank ("39", "47" bank expenses "55" …); empty for none.
QString bankCounterModule(const QString &islemtur);
/// The voucher type of a bank movement: "53" for "31" and "44", "52" for "32", else "54".
QString bankVoucherType(const QString &islemtur);

/// The rules of the batch (each as a PostingRoutine): account movements,
/// account transfer vouchers, bank movements and card slips.
void mhCarEnt(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
              PostingLog &log);
void mhCarEntV(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
               PostingLog &log);
void mhBankaEnt(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
                PostingLog &log);
void mhKredikEnt(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
                 PostingLog &log);

} // namespace vexa::ledger
