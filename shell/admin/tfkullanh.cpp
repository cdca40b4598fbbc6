/*
 * Runs the small editors that change one row of a user's code lists or group memberships. The
 * opener functions hand the call to openEditor, which fills in the form before it shows itself;
 * MasterShow then selects table and screen, and the new-record handler writes the owner into each
 * new row. When an editor closes, the shared FormClose has the card that opened it read its lists
 * again.
 */
#include "shell/admin/tfkullanh.h"

#include "shell/admin/usercardlists.h"

#include "core/dictionary/valuelookup.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::shell {

namespace {

const QString KullanhKno = QStringLiteral("KNO");

struct ListForm
{
    const char *name;
    const char *table;
    const char *screen;
    const char *caption;
    /// Whether a row is saved only for a user that exists.
    bool userMustExist;
};

// Indexes the table with the enum's value, so the entries must stand in the order of UserCodeKind:
// Warehouses is 2 and gives KULLANHD. A new kind needs its entry at the same position.
const ListForm &formOf(UserCodeKind list)
{
    static const ListForm forms[] = {
        {"fkullanh", "KULLANH", "0982", "Kullanıcı Yetki Kodları", false},
        {"fkullanhk", "KULLANHK", "0983", "Kullanıcı Yetki Kodları", false},
        {"fkullanhd", "KULLANHD", "0984", "Kullanıcı Depo Kodları", true},
        {"fkullanhr", "KULLANHR", "0988", "Kullanıcı Raf Kodları", true},
    };
    return forms[int(list)];
}

// Both editors open through here. The common fields are set first and prepare runs last, so what
// it sets on the form stands.
template<typename Editor, typename Prepare>
Editor *openEditor(core::Session &session, bool lyeni, const platform::SqlCondition &csorgu, const QString &cActivePage,
                   const QString &cmodul, QObject *sender, Prepare &&prepare)
{
    return framework::openCard<Editor>(session, QString(), QString(), false, lyeni, csorgu, [&](Editor &form) {
        form.cActivePage = cActivePage;
        form.cmodul = cmodul;
        form.SenderForm = sender;
        prepare(form);
    });
}

} // namespace

// The base class decides first whether the form may close; if it refuses, the editor stays open
// and the card is not touched. SenderForm turns null when the card is destroyed, and the cast of a
// null pointer gives null, so that case ends here too. The cast goes across from QObject to the
// UserCardLists interface, hence dynamic_cast.
void UserListEditor::FormClose(QCloseEvent &event)
{
    TfBaseFormDBM::FormClose(event);
    auto *card = dynamic_cast<UserCardLists *>(SenderForm.data());
    if (!event.isAccepted() || !card)
        return;
    // The card's lists are a convenience: one that cannot be read again stays as it is.
    try {
        card->Detay_Refresh();
    } catch (...) {
    }
}

Tfkullanh::Tfkullanh(core::Session &session, QWidget *parent)
    : UserListEditor(session, parent)
{
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void Tfkullanh::MasterShow()
{
    // The list is looked up here and not in the constructor, where it still has its default
    // AuthorisationCodes; the opener sets it in between.
    const ListForm &form = formOf(list);
    setObjectName(QLatin1String(form.name));
    setWindowTitle(QString::fromUtf8(form.caption));
    cTblName = QLatin1String(form.table);
    objkod = QLatin1String(form.screen);
    UserListEditor::MasterShow();
    resize(480, 360);
}

void Tfkullanh::dSetNewRecord()
{
    dSet.fieldByName(KullanhKno).setValue(cUser);
}

void Tfkullanh::dSetBeforePostCheck()
{
    UserListEditor::dSetBeforePostCheck();
    // Authorisation codes and cash desks are saved without looking the user up. For the other two
    // lists a KNO that KULLAN does not hold ends the save with Abort.
    if (!formOf(list).userMustExist)
        return;
    if (core::KodKontrol(session(), QStringLiteral("KULLAN"), KullanhKno, platform::SqlCondition(), QString(), this,
                         core::CodeCheck::MustExist, dSet.fieldByName(KullanhKno).asString())
        == core::CodeCheckResult::Missing)
        throw platform::Abort();
}

Tfkullan_grup::Tfkullan_grup(core::Session &session, QWidget *parent)
    : UserListEditor(session, parent)
{
    setObjectName(QStringLiteral("fkullan_grup"));
    setWindowTitle(QStringLiteral("Kulanıcı Grup Kodları"));
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void Tfkullan_grup::MasterShow()
{
    cTblName = QStringLiteral("KULGRUP");
    objkod = QStringLiteral("0977");
    UserListEditor::MasterShow();
    resize(480, 360);
}

void Tfkullan_grup::dSetNewRecord()
{
    // Each value is written only if it was given: opened with a cKno alone, the new row gets its
    // KNO and GRUPKOD is left for the user to enter.
    if (!cGrupKod.isEmpty())
        dSet.fieldByName(QStringLiteral("GRUPKOD")).setValue(cGrupKod);
    if (!cKno.isEmpty())
        dSet.fieldByName(KullanhKno).setValue(cKno);
}

UserCodeOpening UserCodeOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(UserCodeOpening{.lyeni = call.lyeni,
                                     .csorgu = call.csorgu,
                                     .cActivePage = call.cActivePage,
                                     .cUser = a.text(u"cUser"_s),
                                     .cmodul = a.text(u"cmodul"_s),
                                     .sender = call.sender});
}

Tfkullanh *kullanhAc(core::Session &session, UserCodeKind list, const UserCodeOpening &opening)
{
    return openEditor<Tfkullanh>(session, opening.lyeni, opening.csorgu, opening.cActivePage, opening.cmodul,
                                 opening.sender, [&](Tfkullanh &form) {
                                     // MasterShow picks table, screen and caption by this value,
                                     // so it has to be set in this callback.
                                     form.list = list;
                                     form.cUser = opening.cUser;
                                 });
}

UserGroupOpening UserGroupOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(UserGroupOpening{.lyeni = call.lyeni,
                                      .csorgu = call.csorgu,
                                      .cActivePage = call.cActivePage,
                                      .cKno = a.text(u"cKno"_s),
                                      .cGrupKod = a.text(u"cGrupKod"_s),
                                      .cmodul = a.text(u"cmodul"_s),
                                      .sender = call.sender});
}

Tfkullan_grup *kullan_grupAc(core::Session &session, const UserGroupOpening &opening)
{
    return openEditor<Tfkullan_grup>(session, opening.lyeni, opening.csorgu, opening.cActivePage, opening.cmodul,
                                     opening.sender, [&](Tfkullan_grup &form) {
                                         form.cKno = opening.cKno;
                                         form.cGrupKod = opening.cGrupKod;
                                     });
}

} // namespace vexa::shell
