/*
 * Builds the label printing window for a single stock card and passes what is typed in it to the
 * label printing functions. The constructor creates the widgets with placeholder values, and
 * MasterShow must follow it to put in the card's code and the stored settings. From then on the
 * widgets are the state: previewing and saving both read them afresh through settings(), so a
 * changed setting affects the preview before it has been saved. barkodbasAc performs the sequence
 * of construction, filling and opening.
 */
#include "stock/barcodes/tfbarkodbas.h"

#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/controlevent.h"
#include "printing/labels/labelmessages.h"
#include "printing/labels/labelprint.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsettingsfields.h"
#include "stock/barcodes/barcodelabels.h"
#include "stock/barcodes/barcodesmessages.h"

#include <QAction>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using printing::LabelSettings;

struct TfBarKodBas::Private
{
    // The session is kept by reference, so it has to outlive the window.
    explicit Private(core::Session &session)
        : session(session)
    {
    }
    core::Session &session;
    // Stays null until the constructor creates the widget. The Qt parent owns it, so nothing here
    // deletes it.
    printing::LabelSettingsFields *fields = nullptr;
};

TfBarKodBas::TfBarKodBas(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fBarKodBas"_s);
    setWindowTitle(u"Barkod Etiket Basımı"_s);
    // Closing the window deletes the object, so a pointer obtained from barkodbasAc must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolButton5 = framework::addFormButton(ToolBar1, session, "ToolButton5", u"Barkod  Yazdır"_s, 10, QSize(90, 47));
    ToolButton6 = framework::addFormButton(ToolBar1, session, "ToolButton6", u"Rapor Dizaynı"_s, 39, QSize(90, 47));
    ToolButton7 = framework::addFormButton(ToolBar1, session, "ToolButton7", u"Ayarları Kaydet"_s, 3, QSize(90, 47));
    ToolButton8 = framework::addFormButton(ToolBar1, session, "ToolButton8", u"Çıkış"_s, 0, QSize(80, 47));
    // Pairs each action with its member function so that one loop can connect them. A button added
    // to the toolbar needs a row here as well, or clicking it does nothing.
    const std::pair<QAction *, void (TfBarKodBas::*)()> buttons[] = {{ToolButton5, &TfBarKodBas::ToolButton5Click},
                                                                     {ToolButton6, &TfBarKodBas::ToolButton6Click},
                                                                     {ToolButton7, &TfBarKodBas::ToolButton7Click},
                                                                     {ToolButton8, &TfBarKodBas::ToolButton8Click}};
    // The handler is captured by value because the table is a local that is gone by the time a
    // button is clicked.
    for (const auto &[action, handler] : buttons)
        connect(action, &QAction::triggered, this, [this, handler] { framework::runControlEvent([&] { (this->*handler)(); }); });
    layout->addWidget(ToolBar1);

    auto *body = new QGridLayout;
    body->setContentsMargins(10, 10, 10, 10);
    auto *card = new QFormLayout;
    edtStokKod = new framework::TaComboEdit(session, this);
    edtStokKod->setObjectName(u"edtStokKod"_s);
    edtStokKod->setXlTable(u"STOK"_s);
    edtStokKod->setXlKey(u"STOKKOD"_s);
    edtStokKod->setXlOrder(u"STOKKOD"_s);
    card->addRow(u"Stok Kodu"_s, edtStokKod);
    edtBarkod = new QLineEdit(this);
    edtBarkod->setObjectName(u"edtBarkod"_s);
    card->addRow(u"Bar Kodu"_s, edtBarkod);
    edtKopya = new QLineEdit(u"1"_s, this);
    edtKopya->setObjectName(u"edtKopya"_s);
    card->addRow(u"Kopya Adedi"_s, edtKopya);
    body->addLayout(card, 0, 0);

    d->fields = new printing::LabelSettingsFields(this);
    // An alias for the combo box inside the settings widget, not a second one: a change made
    // through either is what settings() reads.
    cbBarTipi = d->fields->cbBarTipi;
    // Placed in column 1 across two rows, beside both the card fields and the folder and note
    // block below them.
    body->addWidget(d->fields, 0, 1, 2, 1);

    auto *folder = new QLabel(this);
    folder->setObjectName(u"lblDizaynYolu"_s);
    // The path is looked up once, here, and absolutePath() drops the file name:
    // /x/forms/stok_barkod.vfl is shown as /x/forms.
    folder->setText(u"Dizayn klasörü: "_s + QFileInfo(printing::findLabelLayout(session, u"stok_barkod.vfl"_s)).absolutePath());
    auto *note = new QPlainTextEdit(messages::BarcodeLabelNote, this);
    note->setObjectName(u"Memo1"_s);
    note->setReadOnly(true);
    note->setMaximumHeight(80);
    auto *side = new QVBoxLayout;
    side->addWidget(folder);
    side->addWidget(note);
    side->addStretch();
    body->addLayout(side, 1, 0);
    layout->addLayout(body);
    layout->addStretch();
}

// Defined here because Private is complete in this file and not in the header, and unique_ptr
// needs the complete type to delete it.
TfBarKodBas::~TfBarKodBas() = default;

// Overwrites what the settings fields hold with what is read from the file, so calling it again
// discards unsaved edits. The barcode and copy count are left as they are.
void TfBarKodBas::MasterShow(const QString &stockCode)
{
    framework::paintInContentColour(d->session, *this);
    edtStokKod->setText(stockCode);
    d->fields->setSettings(printing::readLabelSettings(barcodeLabelSettingsPath(d->session)));
}

LabelSettings TfBarKodBas::settings() const
{
    return d->fields->settings();
}

// The copy count is handed over as raw text, so no number conversion happens in this window. The
// preview is non-modal, which leaves the fields usable while it is open.
void TfBarKodBas::ToolButton5Click()
{
    framework::showReportPreview(barcodeLabelPages(d->session, settings(), edtStokKod->text(), edtBarkod->text(),
                                                   edtKopya->text()),
                                 framework::PreviewMode::NonModal, this);
}

void TfBarKodBas::ToolButton6Click()
{
    d->fields->openLayout(d->session);
}

// Writes to the same path that MasterShow reads, so the next window opened starts from these
// values.
void TfBarKodBas::ToolButton7Click()
{
    printing::writeLabelSettings(barcodeLabelSettingsPath(d->session), settings());
    core::MesajGoster(printing::labelmessages::SettingsSaved, QString(), 2);
}

void TfBarKodBas::ToolButton8Click()
{
    close();
}

// A plain QWidget does not close on Escape as a QDialog does, so the key is sent through the exit
// button's handler. Other keys keep their default handling.
void TfBarKodBas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        ToolButton8Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

BarcodeLabelOpening BarcodeLabelOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The argument is read while the opening is being built, so cStokKod has already been fetched
    // when checked() runs.
    return a.checked(BarcodeLabelOpening{.cStokKod = a.text(u"cStokKod"_s)});
}

// The form is filled before it is handed to the window host. It has no parent at construction and
// deletes itself on closing, so the caller must not delete it.
TfBarKodBas *barkodbasAc(core::Session &session, const BarcodeLabelOpening &opening)
{
    auto *form = new TfBarKodBas(session);
    form->MasterShow(opening.cStokKod);
    framework::openChildWindow(form);
    return form;
}

} // namespace vexa::stock
