#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::framework {

/// More documents an owner's list shows, or fewer: a condition on BELGE,
/// in portable SQL, where :PARAM is the owner's key value and :NAME the value
/// of the owner's field NAME for each name in `ownerFields`.
struct DocumentListExtension
{
    enum class Join {
        /// The documents it selects are listed too (an account's list also
        /// shows those of the account's quotations).
        Or,
        /// Only the documents it also holds for are listed (a device's
        /// serial number is the device's only with its account).
        And,
    };

    Join join = Join::Or;
    QString condition;
    QStringList ownerFields;
};

/// The extensions of the attachment panels' lists by the first document key
/// column, a part of the application's registry: the subsystem that owns
/// the tables a condition reads registers it, so that no list names another
/// subsystem's table.
///
///     registry.part<DocumentListExtensions>().add("KODU",
///         {Join::Or, "TEKLIFNO IN (SELECT FISNO FROM TEKLIF WHERE KODU = :PARAM)", {}});
class DocumentListExtensions
{
public:
    void add(const QString &keyColumn, const DocumentListExtension &extension);
    /// The extensions of `keyColumn` (compared ignoring case), in the order added.
    QList<DocumentListExtension> of(const QString &keyColumn) const;

private:
    QHash<QString, QList<DocumentListExtension>> m_extensions;
};

} // namespace vexa::framework
