/*
 * Puts the rules of a code tree around the saving and deleting of a card's record. The before-post
 * and before-delete checks test the rules early, show a refusal and abort. The editor's hooks
 * repeat the tests under the tree's lock, because another user may have changed the data since.
 * Both save paths go through treeRefusal, so a rule added there applies to each of them.
 */
#include "ledger/chart/codetreecard.h"

#include "core/dictionary/sqlliterals.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

CodeTreeCardOpening CodeTreeCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(CodeTreeCardOpening{.lsorgu = call.lsorgu,
                                         .lyeni = call.lyeni,
                                         .csorgu = call.csorgu,
                                         .cActivePage = call.cActivePage,
                                         .FDefDeger = a.text(u"FDefDeger"_s)});
}

// The card keeps a reference to the tree, not a copy, so the tree must outlive it; the static
// objects of CodeTree::accounts() and costCentres() do.
CodeTreeCard::CodeTreeCard(core::Session &session, const CodeTree &tree, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_tree(tree)
{
    dSet.events().onNewRecord = [this](platform::Dataset &) { newRecordDefaults(); };
    // The tests of the checks are made again in the transaction, under the
    // tree's lock, which every voucher save takes too: a voucher line saved
    // meanwhile on a code being deleted or given a sub-code is seen.
    editor().beforeWrite = [this] {
        // The lock has to come before the test. Taken after it, a voucher line could still be
        // saved between the test and the write.
        lockCodeTree(this->session().DBConn, m_tree);
        if (const std::optional<QString> refusal = treeRefusal())
            throw platform::UserError(*refusal);
    };
    editor().beforeRemoveWrite = [this] {
        lockCodeTree(this->session().DBConn, m_tree);
        if (const std::optional<QString> refusal =
                treeRemovalRefusal(this->session(), m_tree, record().fieldByName(m_tree.key).asString()))
            throw platform::UserError(*refusal);
    };
}

void CodeTreeCard::MasterShow()
{
    cTblName = m_tree.table;
    TfBaseFormDBM::MasterShow();
    // An empty code means an ordinary opening; otherwise the card goes straight to a new record
    // that carries the code.
    if (FDefDeger.isEmpty())
        return;
    openNewRecordWith(m_tree.key, FDefDeger);
}

QString CodeTreeCard::currentCode() const
{
    return qry().isActive() && !qry().isEmpty() ? qry().fieldByName(m_tree.key).asString() : QString();
}

void CodeTreeCard::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    const QString code = dSet.fieldByName(m_tree.key).asString().trimmed();
    // The card's own checks come before the tree's, so their refusal is the first one the user
    // meets.
    checkOwnFields();
    if (const std::optional<QString> refusal = treeRefusal()) {
        core::UyariGoster(*refusal);
        throw platform::Abort();
    }
    // The stored parent is derived from the code on each save: 100.01.001 stores 100.01, and the
    // main code 100 stores null rather than an empty text. A dataset without the column is left
    // alone.
    if (dSet.findField(m_tree.parentColumn)) {
        const QString parent = parentCode(code);
        dSet.fieldByName(m_tree.parentColumn).setValue(parent.isEmpty() ? QVariant() : QVariant(parent));
    }
}

std::optional<QString> CodeTreeCard::treeRefusal()
{
    const platform::Field &key = dSet.fieldByName(m_tree.key);
    const QString code = key.asString().trimmed();
    if (std::optional<QString> refusal = treeSaveRefusal(session(), m_tree, code))
        return refusal;
    // A code that voucher lines, sub-codes or links name keeps its key.
    const QString old = key.oldValue().toString();
    // A changed key counts as the old code leaving the tree. Renaming 100.01 to 100.02 first tests
    // that 100 can take a sub-code, then that nothing uses 100.01. A new record has no old code to
    // test.
    if (dSet.state() == platform::Dataset::State::Edit && old != code)
        return treeRemovalRefusal(session(), m_tree, old);
    return std::nullopt;
}

void CodeTreeCard::dSetBeforeDeleteCheck()
{
    TfBaseFormDBM::dSetBeforeDeleteCheck();
    // checkTreeRemoval has already shown the reason, so Abort only stops the deletion.
    if (!checkTreeRemoval(session(), m_tree, record().fieldByName(m_tree.key).asString()))
        throw platform::Abort();
}

void CodeTreeCard::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    const platform::Field &code = record().fieldByName(m_tree.key);
    // The event log keeps the record's key as the text of a condition.
    core::LogBilgiYaz(session(), m_tree.table, u"D"_s, m_tree.key + QLatin1Char('=') + core::AlanSqlDeger(code), QString(),
                      u"Hesap Kod: "_s + code.asString() + u",Hesap Adı: "_s + record().fieldByName(nameColumn()).asString());
}

} // namespace vexa::ledger
