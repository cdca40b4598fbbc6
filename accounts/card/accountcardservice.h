#pragma once

#include <QHash>
#include <QString>
#include <optional>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Dataset;
class SqlCondition;
} // namespace vexa::platform

namespace vexa::accounts {

class AccountSideLists;

/// Whether the card being saved is a new one or one the table has.
enum class CardRecord { New, Stored };

/// Whether a deleted account's attachment rows (BELGE) go with it.
enum class DocumentLinks { Keep, Remove };

/// The rules of an account card without its window: the numbering of a
/// typed code, a new card's defaults, the save's checks and questions (run
/// before its transaction) and what the save writes inside it, the guards of
/// a deletion and the rows that go with the card. A check that refuses
/// shows its message (or has asked its question) and throws Abort
/// (core::refuse); what runs inside a transaction throws and shows nothing.
class AccountCardService
{
public:
    /// `db` is the card's connection; the parameter CAR_NO is read now.
    AccountCardService(core::Session &session, platform::Database &db);

    /// CAR_NO as a whole number: the longest code the numbering may give,
    /// 0 for no limit.
    int nCarNo = 0;

    /// The code a typed one becomes (`kartKODUChange`): a trimmed code
    /// ending in "-" and shorter than `width` gets the next running number
    /// of KART's codes appended ("-" alone becomes the number); nothing for
    /// any other. A result longer than nCarNo is told ("Normalden büyük
    /// cari kod oluştu, kontrol ediniz") and becomes empty.
    std::optional<QString> numberedCode(const QString &typed, int width) const;

    /// A new card's values (`dSetNewRecord`): the firm's city and country,
    /// the flags "H" / "0", the kind `ckp`, the user's first authorisation
    /// code under YETKIKODUOTM, and for a contact person under `ustKodu` the
    /// parent's address, its first phone as the contact's second.
    void newRecordDefaults(platform::Dataset &card, const QString &ckp, const QString &ustKodu) const;

    /// The checks and questions of a save, in order: authorisation code,
    /// address, discount and ledger codes, discounts, VAT, phones, the
    /// duplicate questions, e-mails, the control questions and the code's
    /// characters. A new card's code is trimmed first. A refusal throws.
    void checkSave(platform::Dataset &card, AccountSideLists &lists, CardRecord record, QObject *sender);

    /// Inside the save's transaction, before the row is written: the side
    /// lists, the audit stamps at the server's time, the transfer marks
    /// cleared. Throws on a failing statement.
    void writeSave(platform::Dataset &card, AccountSideLists &lists, CardRecord record);

    /// The guards of a deletion: the first table that still holds rows of
    /// the account (its contacts, movements, devices, service tickets,
    /// contracts, quotations, orders and activities, then every other table
    /// with a column that holds account codes) is told and refuses it
    /// (throws).
    void checkErase(const QString &kodu);

    /// Inside the deletion's transaction: the rows that live only with the
    /// account, and the event-log row. Throws on a failing statement.
    void eraseLinkedRows(const QString &kodu, DocumentLinks links);

private:
    bool knows(const QString &table) const;
    /// A code of a table the firm has must be in it (a missing one is told
    /// and its card offered); refused: Abort.
    void requireCode(const QString &table, const QString &column, const platform::SqlCondition &filter, const QString &extra,
                     const QString &code, QObject *sender) const;
    [[noreturn]] void refuse(const QString &text) const;
    /// Steps of checkSave: the codes, the discounts, VAT and phones, the
    /// duplicate questions with the e-mails' form, the control questions.
    void checkCodes(const platform::Dataset &card, QObject *sender) const;
    void checkFigures(const platform::Dataset &card) const;
    void checkDuplicates(const platform::Dataset &card) const;
    void checkQuestions(AccountSideLists &lists, QObject *sender) const;
    /// No other card than `kodu` matches, or the user goes on anyway when
    /// asked (`subject`, the other card's code, " cari kartında mevcut");
    /// anything but Evet: Abort.
    void requireUnique(const QString &kodu, const QString &subject, const platform::SqlCondition &match) const;

    core::Session &m_session;
    platform::Database &m_db;
    mutable QHash<QString, bool> m_known;
};

} // namespace vexa::accounts
