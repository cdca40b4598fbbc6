#pragma once

#include "core/dictionary/designfilter.h"

#include <QString>

class QObject;

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// What the contact-code check came to.
enum class ContactCodeCheck {
    /// No lookup table, no record or an empty code: nothing ran.
    Unchecked,
    Exists,
    /// Missing, and the user wanted no new contact: the code stays.
    Kept,
    /// Missing, and the record names no account: the user was told "Kişi
    /// kodu girilmemiş"; the edit takes the focus back.
    NoAccount,
    /// Missing: the new contact card of the account was asked for.
    Opened,
};

/// The check a contact-person edit runs when the user leaves it, without
/// the edit: is `code` a contact (a KART row) of the record's account
/// (its field KODU) within the edit's lookup filter (`lookup`: the edit's
/// table and filter, read by designFilter on KART), whose placeholders (the
/// account's `:KODU`) take the record's values? The count runs as
/// designScalar runs it. A missing code asks the code, two line breaks and
/// "Kod bulunamadı. Yeni Kayıt?" ("Uyarı", yes/no); on Yes the contact card
/// opens in new-record mode with the code under the account, through the
/// definition-form opener of "KARTYETKILI" (default values: the code, the
/// account), and "Bu bölüm henüz kullanılamıyor" while no module has
/// registered one.
ContactCodeCheck YetkiliKodKontrol(core::Session &session, const core::DesignFilter &lookup,
                                   const platform::Dataset *record, const QString &code, QObject *form);

} // namespace vexa::accounts
