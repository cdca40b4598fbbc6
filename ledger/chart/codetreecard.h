#pragma once

#include "framework/forms/tfbaseformdbm.h"
#include "ledger/chart/codetrees.h"
#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::ledger {

/// How a card of a code tree is opened (`mhHesPlanAc`, `mhMasrafMerkeziAc`):
/// the shared arguments and `FDefDeger`, the code a new record starts with,
/// which opens the card on a new record of that code.
struct CodeTreeCardOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString FDefDeger{};

    static CodeTreeCardOpening fromCall(const core::OpenerCall &call);
};

/// The card of one of the ledger's code trees: a save keeps the tree's
/// parent rules and fills the stored parent, a code that cannot leave the
/// tree keeps its key, a deletion passes the tree's guards and writes the
/// event-log row in its transaction.
class CodeTreeCard : public framework::TfBaseFormDBM
{
public:
    CodeTreeCard(core::Session &session, const CodeTree &tree, QWidget *parent = nullptr);

    QString FDefDeger;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void dSetBeforeDelete() override;

protected:
    /// The columns a new record starts with.
    virtual void newRecordDefaults() = 0;
    /// The card's own checks of a save beyond the tree's; throws Abort.
    virtual void checkOwnFields() {}
    /// The name the event-log row tells.
    virtual QString nameColumn() const = 0;

    const CodeTree &tree() const { return m_tree; }
    /// The code of the list's current record; empty without one.
    QString currentCode() const;

private:
    /// Why the record may not be saved as it stands: the tree's rules for
    /// its code and, for a changed code, for the old one leaving.
    std::optional<QString> treeRefusal();

    const CodeTree &m_tree;
};

} // namespace vexa::ledger
