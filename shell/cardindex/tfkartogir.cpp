/*
 * Edits the owners of a card index together with a password that lives outside the dataset until
 * the save. The text in edtSifre is turned into its stored form by dSetBeforePostCheck, and is
 * cleared when a record loads, a save ends or an edit is cancelled. Deleting takes two steps: the
 * check asks about the owner's cards, the later one acts on the answer. While open, the form keeps
 * the list that opened it disabled.
 */
#include "shell/cardindex/tfkartogir.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/screens/screenbuilder.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "shell/cardindex/ownerpassword.h"
#include "shell/cardindex/tfkartoteks.h"
#include "shell/shellmessages.h"

#include <QLineEdit>

#include <QCloseEvent>

namespace vexa::shell {

using platform::Dataset;
using State = platform::Dataset::State;

namespace {

const QString Kul = QStringLiteral("KUL");

} // namespace

struct Tfkartogir::Private
{
    explicit Private(core::Session &session)
        : kull(session.DBConn)
    {
    }

    platform::QueryDataset kull;
    /// The answer to the delete's question: the owner's cards go too.
    bool deleteCards = false;
};

Tfkartogir::Tfkartogir(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fkartogir"));
    setWindowTitle(QStringLiteral("Kartoteks Liste Tanımı"));
    edtSifre = new QLineEdit(TabGiris1);
    edtSifre->setObjectName(QStringLiteral("edtSifre"));
    edtSifre->setEchoMode(QLineEdit::Password);
    edtSifre->setGeometry(150, 38, 150, 21);
    setTable(d->kull, QStringLiteral("kull"), QStringLiteral("dbo.KULL"));
}

Tfkartogir::~Tfkartogir()
{
    // Before d and the dataset in it are released, which happens after this body.
    destroyPages();
}

platform::QueryDataset &Tfkartogir::kull() const
{
    return d->kull;
}

void Tfkartogir::MasterShow()
{
    if (FSenderForm)
        FSenderForm->setEnabled(false);
    objkod = QStringLiteral("0971");
    cmodul = QStringLiteral("M_GNL_KARTOTEKS");
    // A dataset opened beforehand is left as it is; otherwise csorgu narrows the owners shown.
    if (!d->kull.isActive())
        d->kull.setSql(QStringLiteral("SELECT * FROM KULL") + csorgu.where(), csorgu.params());
    TForm1::MasterShow();
    if (!fkulkodu.isEmpty())
        d->kull.locate(Kul, fkulkodu);
    // The base lets the code be typed only into a new owner.
    if (QWidget *code = framework::EkranItemBul(*TabGiris1, Kul)) {
        // Sits 28 pixels below the code's edit: one at y 10 puts the password at y 38.
        edtSifre->move(code->x(), code->y() + 28);
        QWidget::setTabOrder(code, edtSifre);
    }
    edtSifre->clear();
    resize(530, 250);
}

void Tfkartogir::FormClose(QCloseEvent &event)
{
    TForm1::FormClose(event);
    // The base can turn the closing down; the list then stays disabled, as this form is still
    // open.
    if (!event.isAccepted())
        return;
    if (!FSenderForm)
        return;
    FSenderForm->setEnabled(true);
    if (auto *list = dynamic_cast<Tfkartoteks *>(FSenderForm.data()))
        list->kullRefresh();
}

void Tfkartogir::loadEntryRecord()
{
    // A password typed for one owner must not be saved with the next.
    edtSifre->clear();
    TForm1::loadEntryRecord();
}

void Tfkartogir::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    edtSifre->setReadOnly(!d->kull.isEditing());
}

// A password of blanks only is not empty here, yet its stored form is, so it removes the owner's
// password.
void Tfkartogir::dSetBeforePostCheck()
{
    TForm1::dSetBeforePostCheck();
    Dataset &row = d->kull;
    const QString code = row.fieldByName(Kul).asString().trimmed();
    if (code.isEmpty()) {
        core::UyariGoster(messages::MissingInformation);
        throw platform::Abort();
    }
    // An untouched edit keeps the stored password.
    if (!edtSifre->text().isEmpty())
        row.fieldByName(QStringLiteral("SIFRE")).setValue(OwnerPassword::storedForm(edtSifre->text(), passwordCost));
}

void Tfkartogir::recordSaved()
{
    TForm1::recordSaved();
    edtSifre->clear();
}

// The dataset knows nothing of a typed password before the save, so it is counted as a change
// here.
bool Tfkartogir::hasChanges() const
{
    return TForm1::hasChanges() || (d->kull.isEditing() && !edtSifre->text().isEmpty());
}

void Tfkartogir::dSetAfterCancel()
{
    TForm1::dSetAfterCancel();
    edtSifre->clear();
}

void Tfkartogir::dSetBeforeDeleteCheck()
{
    TForm1::dSetBeforeDeleteCheck();
    // Yes or no, the owner's deletion goes on; the answer decides just about the cards, and
    // dSetBeforeDelete reads it.
    d->deleteCards = core::MesajGoster(messages::DeleteCardIndexToo, QStringLiteral("Dikkat"),
                                       core::MesajTipi::EvetHayir)
                     == core::mesajSonucu::Evet;
}

void Tfkartogir::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    // Uses the connection of the dataset itself, and reads the code while the owner's row is still
    // there.
    if (d->deleteCards)
        d->kull.database().exec(QStringLiteral("DELETE FROM KARTX WHERE KUL = :KUL"),
                                {{Kul, d->kull.fieldByName(Kul).asString()}});
}

Tfkartogir *kartogirAc(core::Session &session, const QString &owner, QWidget *list)
{
    // An empty owner opens the form for a new record without a condition; otherwise the query is
    // limited to that owner.
    const bool yeni = owner.isEmpty();
    const platform::SqlCondition only = yeni ? platform::SqlCondition() : platform::SqlCondition::equals(Kul, owner);
    return framework::openCard<Tfkartogir>(session, QStringLiteral("KULL"), QStringLiteral("Kartoteks Liste Tanımı"), false, yeni,
                                           only, [&](Tfkartogir &form) {
                                               form.fkulkodu = owner;
                                               form.FSenderForm = list;
                                               form.cActivePage = yeni ? QString() : QStringLiteral("1");
                                           });
}

} // namespace vexa::shell
