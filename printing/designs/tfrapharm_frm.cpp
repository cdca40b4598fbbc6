/*
 * Shows one form design for editing: a panel of controls bound to the master record and a grid
 * over the field rows, both belonging to the FormDesignEdit held in Private. Rkodu and Rapno must
 * be set before the window is shown, because the show event leads to FormShow, which opens the
 * design by them. The button handlers pass the work to FormDesignEdit, and opening, saving and
 * discarding are followed by showRows to put the rows back into the grid. Lookups write their
 * result into the current row.
 */
#include "printing/designs/tfrapharm_frm.h"

#include "core/messages/messageservice.h"
#include "framework/export/gridexcelexport.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/dbedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "printing/designs/designmaster.h"
#include "printing/designs/formdesignedit.h"
#include "printing/printingmessages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QFontDialog>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QShowEvent>
#include <QToolButton>

namespace vexa::printing {

using namespace Qt::StringLiterals;

namespace {

/// The printer's name: one of the installed printers, or any text (a queue
/// or a device path) typed in.
class PrinterNameBox final : public QComboBox, public framework::DataControl
{
public:
    // DataControl is handed the combo box part of this same object, which is already constructed
    // because QComboBox is the first base.
    explicit PrinterNameBox(QWidget *parent)
        : QComboBox(parent)
        , DataControl(static_cast<QComboBox &>(*this))
    {
        // Must come before the connections below: a combo box that is not editable has no line
        // edit, and lineEdit() would return null.
        setEditable(true);
        addItems(QPrinterInfo::availablePrinterNames());
        // A pick from the list is stored at once, typed text only when editing finishes.
        // editingFinished also comes when the focus leaves an untouched box; m_typed keeps that
        // from writing to the record.
        connect(this, &QComboBox::activated, this, [this] { store(); });
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
        connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (m_typed)
                store();
        });
    }

    bool hasPendingEdit() const override { return m_typed; }

private:
    void store()
    {
        // Cleared before the write, so that a storePending reached from within writeText finds
        // nothing left to store.
        m_typed = false;
        link().writeText(currentText());
    }
    void showValue(const QVariant &value) override
    {
        // Showing the record's value is not an edit: the box's own signals are held back, and the
        // typed mark is dropped because the text now matches the record.
        const QSignalBlocker quiet(this);
        setEditText(value.toString());
        m_typed = false;
    }
    void storePending() override
    {
        if (m_typed)
            store();
    }
    // QComboBox has no read-only state as a line edit has, so the whole box is disabled.
    void applyReadOnly(bool readOnly) override { setEnabled(!readOnly); }

    bool m_typed = false;
};

} // namespace

// The level is built over the rows of edit, so edit is declared first and destroyed last.
struct Tfrapharm_frm::Private
{
    Private(core::Session &s, const framework::PrintListRequest &document)
        : edit(s, document)
        , level(u"cxGrid1DBTableView1"_s, edit.fields())
    {
    }

    FormDesignEdit edit;
    framework::GridLevel level;
};

Tfrapharm_frm::Tfrapharm_frm(core::Session &session, const framework::PrintListRequest &document, QWidget *parent)
    : DesignEditorWindow(session, u"frapharm_frm"_s, u"Rapharm Form Dizaynı"_s,
                         {{"btnExcel", u"Excel"_s, 39}, {"btnOnizleme", u"Önizleme"_s, 10}}, parent)
    , d(std::make_unique<Private>(session, document))
{
    connect(button("btnExcel"), &QAction::triggered, this, [this] { framework::runControlEvent([this] { btnExcelClick(); }); });
    connect(button("btnOnizleme"), &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { btnOnizlemeClick(); }); });

    followMaster(d->edit.master());
    addEdit(0, 0, u"Form Kodu"_s, "edtRkodu", u"RKODU"_s)->link().setReadOnly(true);
    addEdit(1, 0, u"Form No"_s, "edtRapno", u"RAPNO"_s);
    addEdit(2, 0, u"Form Başlığı"_s, "edtSadi", u"SADI"_s);
    addEdit(0, 1, u"Sol Boşluk"_s, "edtXleft", u"XLEFT"_s, 3);
    addEdit(1, 1, u"Üst Boşluk"_s, "edtXtop", u"XTOP"_s, 3);
    addEdit(2, 1, u"Yükseklik"_s, "edtXheight", u"XHEIGHT"_s, 3);
    addEdit(3, 1, u"Kalem Sayısı"_s, "edtXwidth", u"XWIDTH"_s, 3);
    // Captions and stored values pair by position: "Dar" goes with "D", "Normal" with "N". Both
    // lists of a choice must keep the same length and order.
    addChoice(0, 2, u"Yazı Boyutu"_s, "cbYcins", u"YCINS"_s, {u"Dar"_s, u"Normal"_s}, {u"D"_s, u"N"_s});
    addChoice(1, 2, u"Yazıcı Kalite"_s, "cbYaztip", u"YAZTIP"_s, {u"Dos"_s, u"Windows"_s}, {u"D"_s, u"W"_s});
    auto *font = new QWidget;
    auto *fontLayout = new QHBoxLayout(font);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    framework::DbEdit *fontName = new framework::DbEdit(font);
    fontName->setObjectName(u"edtFontName"_s);
    fontName->link().bind(&d->edit.master().record(), u"YAZFONTNAME"_s);
    // The name is not typed here; it changes through btnFontClick, which sets it together with the
    // size.
    fontName->link().setReadOnly(true);
    btnFont = new QToolButton(font);
    btnFont->setObjectName(u"btnFont"_s);
    btnFont->setText(u"..."_s);
    connect(btnFont, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { btnFontClick(); }); });
    fontLayout->addWidget(fontName, 1);
    fontLayout->addWidget(btnFont);
    addControl(2, 2, u"Yazı Tipi"_s, font);
    addEdit(3, 2, u"Yazı Tipi Boyutu"_s, "edtFontSize", u"YAZFONTSIZE"_s);
    addEdit(0, 3, u"Satır Aralığı"_s, "edtSatirAra", u"YAZSATIRARA"_s);
    auto *printer = new PrinterNameBox(nullptr);
    printer->setObjectName(u"edtYazici"_s);
    printer->link().bind(&d->edit.master().record(), u"YAZPRNNAME"_s);
    edtYazici = printer;
    addControl(1, 3, u"Yazıcı İsmi/Yolu"_s, printer);
    addChoice(2, 3, u"Kağıt Boyutu"_s, "cbKagitBoyut", u"KAGITBOYUT"_s, {QString(), u"A4"_s, u"66 Satır"_s, u"33 Satır"_s},
              {QString(), u"A4"_s, u"66"_s, u"33"_s});
    addChoice(3, 3, u"Kağıt Kaynağı"_s, "cbKagitKaynak", u"KAGITKAYNAK"_s,
              {QString(), u"Sürekli form"_s, u"Elle kağıt besleme"_s}, {QString(), u"S"_s, u"E"_s});

    // The field names "DOSYA" and "SAHA" are also used by showRows and rowLookup, so a renamed
    // column has to be changed there too.
    const struct
    {
        const char *field;
        QString caption;
        int width;
    } columns[] = {{"DOSYA", u"Dosya"_s, 90},   {"SAHA", u"Saha , Fonksiyon"_s, 260}, {"SADI", u"Saha Adı"_s, 160},
                   {"YATAY", u"Yatay"_s, 50},   {"DIKEY", u"Dikey"_s, 50},            {"BOY", u"Boy"_s, 50},
                   {"DOKTIP", u"Tip"_s, 40},    {"GETDEC", u"Dec"_s, 40}};
    for (const auto &c : columns)
        d->level.addColumn(QLatin1String(c.field), c.caption, c.width);

    SpeedButton1 = addRowButton("SpeedButton1", u"Satır iptal"_s, 15);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { SpeedButton1Click(); }); });
}

Tfrapharm_frm::~Tfrapharm_frm()
{
    // The grid and the panel go before the rows they show.
    destroyControls();
}

FormDesignEdit &Tfrapharm_frm::edit() const
{
    return d->edit;
}

void Tfrapharm_frm::showEvent(QShowEvent *event)
{
    DesignEditorWindow::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising. Opening
    // the design again then would read it over edits not yet saved.
    if (!event->spontaneous())
        framework::runControlEvent([this] { FormShow(); });
}

void Tfrapharm_frm::FormShow()
{
    d->edit.open(Rkodu, Rapno);
    showRows(d->level, {u"DOSYA"_s, u"SAHA"_s});
}

void Tfrapharm_frm::btnyeniClick()
{
    d->edit.startNew();
}

void Tfrapharm_frm::btniptalClick()
{
    // The questions are asked in turn, and the first answer other than Evet leaves the design as
    // it is.
    for (const QString &question : {messages::AskDeleteDesign, messages::AskDeleteDesignAgain})
        if (core::MesajGoster(question, messages::Attention, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
            return;
    d->edit.remove();
    // Reached only when remove returns normally; if it throws, the window stays open.
    accept();
}

void Tfrapharm_frm::btneditClick()
{
    // Without a master row there is no record to put into edit.
    if (d->edit.master().exists())
        d->edit.master().record().edit();
}

void Tfrapharm_frm::btnpostClick()
{
    d->edit.save();
    showRows(d->level, {u"DOSYA"_s, u"SAHA"_s});
}

void Tfrapharm_frm::btncancelClick()
{
    d->edit.discard();
    showRows(d->level, {u"DOSYA"_s, u"SAHA"_s});
}

void Tfrapharm_frm::btnExcelClick()
{
    const platform::QueryDataset &master = d->edit.master().record();
    // The title is read only when a master exists; otherwise the export gets an empty name.
    framework::ExportGridToExcel(d->level, d->edit.master().exists() ? master.fieldByName(u"SADI"_s).asString() : QString());
}

void Tfrapharm_frm::btnOnizlemeClick()
{
    d->edit.print();
}

void Tfrapharm_frm::btnFontClick()
{
    const platform::QueryDataset &master = d->edit.master().record();
    if (!d->edit.master().exists())
        return;
    const QString name = master.fieldByName(u"YAZFONTNAME"_s).asString().trimmed();
    const int size = int(master.fieldByName(u"YAZFONTSIZE"_s).asInteger());
    bool chosen = false;
    // The dialog starts from the stored font, with "Courier New" for a blank name and 10 for a
    // size that is not positive: a stored size of 0 opens at 10, one of 12 at 12. Cancelling
    // leaves chosen false and the master untouched.
    const QFont font = QFontDialog::getFont(&chosen, QFont(name.isEmpty() ? u"Courier New"_s : name, size > 0 ? size : 10), this);
    if (chosen)
        d->edit.setFont(font.family(), font.pointSize());
}

void Tfrapharm_frm::SpeedButton1Click()
{
    rowDelete();
}

void Tfrapharm_frm::rowDelete()
{
    platform::QueryDataset &fields = d->edit.fields();
    if (core::MesajGoster(messages::AskDeleteRow, messages::Attention, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // The question comes first, so this also covers a confirmed delete on a closed or empty set,
    // which does nothing.
    if (fields.isActive() && !fields.isEmpty())
        fields.deleteRecord();
}

void Tfrapharm_frm::rowLookup(const QString &fieldName, QWidget *editor)
{
    // Only DOSYA gets the table lookup; a call for another column gets the field lookup, which may
    // be absent. Wrapping the first in an optional gives both branches one type.
    const std::optional<framework::LookupRequest> request
        = fieldName == u"DOSYA"_s ? std::optional(d->edit.tableLookup()) : d->edit.fieldLookup();
    if (!request)
        return;
    const framework::LookupResult chosen = framework::ListedenSec(session(), *request);
    // A cancelled lookup, an empty result and a blank first value all leave the row unchanged.
    if (!chosen || chosen->isEmpty() || chosen->first().trimmed().isEmpty())
        return;
    platform::QueryDataset &fields = d->edit.fields();
    // The row must be in edit before a value is set; one already being edited or added is not
    // started again, so its other changes stay.
    if (!fields.isEditing())
        fields.edit();
    fields.fieldByName(fieldName).setValue(chosen->first());
    // The open cell editor still holds its old text, so it is given what the field now holds.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(fields.fieldByName(fieldName).asString());
}

void Tfrapharm_frm::closeEditor()
{
    d->edit.close();
}

} // namespace vexa::printing
