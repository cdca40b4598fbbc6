/*
 * Edits the stored tiles, rows of MENUBTN, on a card of the framework, and adds a button that puts
 * a chosen program's path into the row. MenuBntAc opens the card and hands it the page and the
 * sender; when the card closes, a sender that is the desktop rebuilds its tiles from the edited
 * rows.
 */
#include "shell/desktop/tfmenubnt.h"

#include "core/messages/messageservice.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/cardopening.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "shell/desktop/tfkisayolmenu.h"
#include "shell/shellmessages.h"

#include <QPushButton>

namespace vexa::shell {

namespace {

// Below 0 the tile painter finds no numbered picture to draw.
constexpr int NoPicture = -1;

} // namespace

TfMenuBnt::TfMenuBnt(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fMenuBnt"));
    setWindowTitle(QStringLiteral("Menü Kısayolları"));
    btnUygulama = new QPushButton(QStringLiteral("Uygulama"), TabGiris1);
    btnUygulama->setObjectName(QStringLiteral("btnUygulama"));
    // Stays hidden until MasterShow has found the UYGULAMA entry to put it beside.
    btnUygulama->hide();
    connect(btnUygulama, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnUygulamaClick(); }); });
}

void TfMenuBnt::MasterShow()
{
    // These are set before the base's MasterShow, which works with them.
    cTblName = QStringLiteral("MENUBTN");
    cmodul = QStringLiteral("M_99");
    objkod = QStringLiteral("0989");
    TfBaseFormDBM::MasterShow();
    if (QWidget *program = framework::EkranItemBul(*TabGiris1, QStringLiteral("UYGULAMA"))) {
        // Puts the button 6 pixels right of the entry and 2 pixels beyond it above and below: an
        // entry at x 100, y 50, sized 200 by 22, gives a button at 306, 48 that is 26 high.
        btnUygulama->setGeometry(program->x() + program->width() + 6, program->y() - 2, 90, program->height() + 4);
        btnUygulama->show();
    }
}

void TfMenuBnt::btnyeniClick()
{
    core::UyariGoster(messages::MakeShortcutFromMenu);
}

void TfMenuBnt::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    // Only an empty number on a new row is filled, so one already set is kept.
    if (dSet.state() == platform::Dataset::State::Insert && dSet.fieldByName(QStringLiteral("MENU_RESIMNO")).isNull())
        dSet.fieldByName(QStringLiteral("MENU_RESIMNO")).setValue(NoPicture);
}

void TfMenuBnt::FormClose(QCloseEvent &event)
{
    TfBaseFormDBM::FormClose(event);
    // The cast gives null both for a sender destroyed meanwhile and for one that is not the
    // desktop; neither is redrawn.
    if (auto *desktop = dynamic_cast<Tfkisayolmenu *>(SenderForm.data())) {
        try {
            desktop->u4menu_show();
        } catch (const platform::DbError &) {
            // The desktop keeps the tiles it shows until its next redraw.
        }
    }
}

void TfMenuBnt::btnUygulamaClick()
{
    const QString program = framework::dialogService().openFileName({QStringLiteral("Uygulama"), QString(), QString()});
    if (program.isEmpty())
        return;
    // A row that is only being viewed has to enter the edit state before its field can be set.
    if (!dSet.isEditing())
        dSet.edit();
    dSet.fieldByName(QStringLiteral("UYGULAMA")).setText(program);
}

TfMenuBnt *MenuBntAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                     const QString &cActivePage, QWidget *sender)
{
    return framework::openCard<TfMenuBnt>(session, QStringLiteral("MENUBTN"), QStringLiteral("Menü Kısayolları"), lsorgu,
                                          lyeni, csorgu, [&](TfMenuBnt &form) {
                                              form.cActivePage = cActivePage;
                                              form.SenderForm = sender;
                                          });
}

} // namespace vexa::shell
