#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::accounts {

class AccountSideLists;

/// The three lists the card edits in memory.
enum class SideList { Sektor, PazUrun, Soru };

/// How the card's sector, product-group and control-question lists are
/// edited: a new row takes the card's code; a code typed into a code column
/// must be one of its OKOD group (KodKontrol, mode "0"), else the change is
/// taken back; a chosen or typed question code brings its question's text.
/// The save checks the codes again, whoever wrote them.
class SideListEditing
{
public:
    /// `cardCode` gives the card's current code; `sender` is the card.
    SideListEditing(core::Session &session, AccountSideLists &lists, std::function<QString()> cardCode, QObject *sender);

    platform::MemoryDataset &dataset(SideList list) const;
    /// Whether `column` of `list` is a code column with a lookup.
    static bool hasLookup(SideList list, const QString &column);

    /// F6 or the column's button: the lookup list of the column's OKOD
    /// group, searching for the current value; a chosen code is written
    /// into the row (a new one when the list is empty). False when nothing
    /// was chosen or the column has no lookup.
    bool chooseCode(SideList list, const QString &column);

    /// A code the user typed into `column` of the current row, which held
    /// `previous` before: false, and `previous` again, when the code is
    /// not of the column's group.
    bool acceptTypedCode(SideList list, const QString &column, const QVariant &previous);

    /// Ctrl+Del or "Satır iptal": "Satır iptal edecek misiniz?" and the
    /// current row goes on Evet. A control question also needs the delete
    /// right "DEL" of the card's module `cmodul` first ("Bu bölüm için
    /// yetkiniz yok"). False when nothing was deleted.
    bool deleteRow(SideList list, const QString &cmodul);

private:
    /// A question's text into the current question row.
    void copyQuestion();

    core::Session &m_session;
    AccountSideLists &m_lists;
    std::function<QString()> m_cardCode;
    QObject *m_sender;
};

} // namespace vexa::accounts
