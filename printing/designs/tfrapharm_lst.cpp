/*
 * Shows one list layout for editing, with its master in a panel and its columns in a grid over the
 * in-memory rows of ListDesignEdit. Private holds that object and the grid level; the handlers
 * here ask the questions, pass the work on and call showRows after opening, saving or discarding.
 * rapharmLstAc is the way in: it fills the request into the window before running it, since
 * showing the window triggers FormShow.
 */
#include "printing/designs/tfrapharm_lst.h"

#include "core/messages/messageservice.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/designs/designmaster.h"
#include "printing/designs/designrows.h"
#include "printing/designs/listdesignedit.h"
#include "printing/printingmessages.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

namespace vexa::printing {

using namespace Qt::StringLiterals;

namespace {

const QString Saha = u"SAHA"_s;

} // namespace

// The level refers to the column rows of edit, so edit has to be constructed before it and
// destroyed after it.
struct Tfrapharm_lst::Private
{
    explicit Private(core::Session &s)
        : edit(s)
        , level(u"cxGrid1DBTableView1"_s, edit.columns())
    {
    }

    ListDesignEdit edit;
    framework::GridLevel level;
};

Tfrapharm_lst::Tfrapharm_lst(core::Session &session, QWidget *parent)
    : DesignEditorWindow(session, u"frapharm_lst"_s, u"Liste Dizaynı"_s, {}, parent)
    , d(std::make_unique<Private>(session))
{
    followMaster(d->edit.master());
    addEdit(0, 0, u"Liste Kodu"_s, "edtRkodu", u"RKODU"_s)->link().setReadOnly(true);
    addEdit(1, 0, u"Liste No"_s, "edtRapno", u"RAPNO"_s);
    addEdit(0, 1, u"Liste Başlığı"_s, "edtSadi", u"SADI"_s);
    // Captions and stored values pair by position: "Artan" goes with "0", "Azalan" with "1".
    addChoice(1, 1, u"Sıralama"_s, "cbLsira", u"LSIRA"_s, {u"Artan"_s, u"Azalan"_s}, {u"0"_s, u"1"_s});

    const struct
    {
        const char *field;
        QString caption;
        int width;
    } columns[] = {{"SAHA", u"Saha"_s, 220}, {"SADI", u"Açıklama"_s, 200}, {"TIP", u"Tip"_s, 40},
                   {"BOY", u"Boy"_s, 50},   {"TOPLAM", u"Toplam"_s, 50}};
    for (const auto &c : columns)
        d->level.addColumn(QLatin1String(c.field), c.caption, c.width);

    SpeedButton1 = addRowButton("SpeedButton1", u"Satır iptal"_s, 16);
    SpeedButton2 = addRowButton("SpeedButton2", u"Satır Ekle"_s, 18);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { SpeedButton2Click(); }); });
}

Tfrapharm_lst::~Tfrapharm_lst()
{
    // The grid and the panel go before the rows they show.
    destroyControls();
}

ListDesignEdit &Tfrapharm_lst::edit() const
{
    return d->edit;
}

void Tfrapharm_lst::showEvent(QShowEvent *event)
{
    DesignEditorWindow::showEvent(event);
    // Only a show made by the program opens the layout; a restore by the window system must not
    // read it again over unsaved edits.
    if (!event->spontaneous())
        framework::runControlEvent([this] { FormShow(); });
}

void Tfrapharm_lst::FormShow()
{
    d->edit.open(Rkodu, Rapno);
    showRows(d->level, {Saha});
    // A blank caption keeps the title "Liste Dizaynı" given in the constructor.
    if (!cCaption.trimmed().isEmpty())
        setWindowTitle(cCaption);
}

void Tfrapharm_lst::btnyeniClick()
{
    d->edit.startNew();
}

void Tfrapharm_lst::btniptalClick()
{
    if (core::MesajGoster(messages::AskDeleteLayout, messages::Attention, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    d->edit.remove();
    // Comes after remove, so a delete that throws leaves the window open.
    accept();
}

void Tfrapharm_lst::btneditClick()
{
    if (d->edit.master().exists())
        d->edit.master().record().edit();
}

void Tfrapharm_lst::btnpostClick()
{
    d->edit.save();
    showRows(d->level, {Saha});
}

void Tfrapharm_lst::btncancelClick()
{
    d->edit.discard();
    showRows(d->level, {Saha});
}

void Tfrapharm_lst::SpeedButton1Click()
{
    rowDelete();
}

void Tfrapharm_lst::SpeedButton2Click()
{
    d->edit.insertColumn();
}

void Tfrapharm_lst::rowDelete()
{
    if (core::MesajGoster(messages::AskDeleteRow, messages::Attention, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // Reached from the button and from the base window's row delete alike, so both ask the
    // question above first.
    d->edit.removeColumn();
}

void Tfrapharm_lst::rowLookup(const QString &fieldName, QWidget *editor)
{
    // The lookup depends on the current row and the list's table; when there is none, the cell is
    // left for typing.
    const std::optional<framework::LookupRequest> request = d->edit.fieldLookup();
    if (!request)
        return;
    const framework::LookupResult chosen = framework::ListedenSec(session(), *request);
    // Cancelling, or choosing a blank value, changes nothing in the row.
    if (!chosen || chosen->isEmpty() || chosen->first().trimmed().isEmpty())
        return;
    platform::MemoryDataset &rows = d->edit.columns();
    // Setting a value needs the row in edit; a row already being edited or added keeps its state.
    if (!rows.isEditing())
        rows.edit();
    rows.fieldByName(fieldName).setValue(chosen->first());
    // The text is taken back from the field, so the open cell editor shows what the row really
    // holds.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(rows.fieldByName(fieldName).asString());
}

void Tfrapharm_lst::closeEditor()
{
    d->edit.close();
}

void rapharmLstAc(core::Session &session, const framework::ListDesignRequest &request)
{
    // Lives on the stack for the length of exec, so the window and edits not saved end with this
    // call.
    Tfrapharm_lst editor(session, request.sender);
    // The code and number must be in place before exec, because FormShow opens the layout by them
    // as soon as the window is shown.
    editor.Rkodu = request.code;
    editor.Rapno = request.number;
    editor.Secdiz = ListKind;
    editor.cCaption = request.caption;
    editor.exec();
}

} // namespace vexa::printing
