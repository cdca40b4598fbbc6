/*
 * Lists stock cards with their barcodes, lets the user choose some and previews labels for them
 * from a label design record. The window moves between a conditions page, a list page and a
 * settings page, and the visible page is itself the state: the list and exit buttons decide what
 * to do by asking which page is showing. One BarcodeChoice object supplies the list rows and holds
 * the choice, so loading, choosing and printing all go through it. Moving between pages also
 * switches tab visibility, button states and the list button's caption, and these must stay in
 * step.
 */
#include "stock/barcodes/tfstok_barkodbas.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridsearch.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "framework/skin/skin.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "printing/labels/bartypes.h"
#include "printing/labels/labelsettings.h"
#include "stock/barcodes/barcodechoice.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/cardbarcodes.h"
#include "stock/barcodes/labeldesign.h"
#include "stock/barcodes/labeldesignpages.h"

#include <QAction>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;
using printing::LabelSettings;

// The caption of tbListe here is the starting one; showChoice and tbCikisClick swap it as the
// pages change. The handlers are member functions of this window, so a renamed one has to be
// changed here too.
const framework::ListReportDeclaration LabelPrintWindow{
    .name = "fstok_barkodbas",
    .query = "STOK_BARKODBAS",
    .buttons = {{"tbListe", "Liste", 10, &Tfstok_barkodbas::tbListeClick, ButtonRole::List},
                {},
                {"tbSec", "Tümünü Seç", 2, &Tfstok_barkodbas::tbSecClick, ButtonRole::Result},
                {"tbKaldir", "Tümünü Kaldır", 6, &Tfstok_barkodbas::tbKaldirClick, ButtonRole::Result},
                {"tbyazdir", "Barkod Yazdır", 10, &Tfstok_barkodbas::tbyazdirClick, ButtonRole::Always},
                {"tbCikis", "Çıkış", 0, &Tfstok_barkodbas::tbCikisClick, ButtonRole::Exit}},
    .columns = {{"SEC", "Seçim", 50},
                {"STOKKOD", "Stok Kodu", 130},
                {"CINSI", "Stok Adı", 280},
                {"BIRIM", "Birim", 60},
                {"STBARKOD", "Barkod", 150}},
    .indicator = true,
    .rowDoubleClick = &Tfstok_barkodbas::cxGrid1DBTableView1DblClick,
};

const QString ListCaption = u"Liste"_s;
const QString SettingsCaption = u"Etiket Ayarları"_s;

// Tool buttons display the icon text, which no longer follows the text once it has been set
// separately, so both are set.
void setCaption(QAction &action, const QString &caption)
{
    action.setText(caption);
    action.setIconText(caption);
}

} // namespace

Tfstok_barkodbas::Tfstok_barkodbas(core::Session &session, QWidget *parent)
    : ListReportWindow(session, LabelPrintWindow, parent)
    , m_choice(std::make_shared<BarcodeChoice>(session.DBConn))
{
    // The rows are bound once. SorguAc later reloads the same choice object and does not bind
    // again.
    setRows(m_choice->rows(), m_choice);

    const AllColumnsSearch search = addAllColumnsSearch();
    aramatext = search.text;
    btnSonrakiniBul = search.next;
    btnSonrakiniBul->setToolTip(u"Sonrakini Bul (F3)"_s);
    // The filter sees key presses before the table does, which lets Space toggle a row in
    // eventFilter.
    if (QTableView *view = grid().view(level()))
        view->installEventFilter(this);

    TabSheet3 = new QWidget(pageControl());
    TabSheet3->setObjectName(u"TabSheet3"_s);
    pageControl()->addTab(TabSheet3, SettingsCaption);
    auto *settings = new QGridLayout(TabSheet3);
    settings->setContentsMargins(10, 10, 10, 10);
    auto *print = new QFormLayout;
    nKopya = new QLineEdit(u"1"_s, TabSheet3);
    nKopya->setObjectName(u"nKopya"_s);
    nKopya->setMaximumWidth(80);
    print->addRow(u"Kopya Adedi"_s, nKopya);
    Edit12 = new framework::TaComboEdit(session, TabSheet3);
    Edit12->setObjectName(u"Edit12"_s);
    Edit12->setXlTable(u"STOKBARDZ"_s);
    Edit12->setXlKey(u"DOSYAADI"_s);
    Edit12->setXlOrder(u"DOSYAADI"_s);
    print->addRow(u"Etiket Dizayn Dosyası"_s, Edit12);
    Button1 = new QPushButton(u"Etiket Bilgileri"_s, TabSheet3);
    Button1->setObjectName(u"Button1"_s);
    Button1->setAutoDefault(false);
    framework::connectHandler(Button1, &QPushButton::clicked, this, &Tfstok_barkodbas::Button1Click);
    print->addRow(QString(), Button1);
    lblDizaynYolu = new QLabel(TabSheet3);
    lblDizaynYolu->setObjectName(u"lblDizaynYolu"_s);
    print->addRow(u"Dizayn Klasörü"_s, lblDizaynYolu);
    settings->addLayout(print, 0, 0);

    auto *sheet = new QFormLayout;
    for (int line = 0; line <= LabelSettings::BarType; ++line) {
        auto *edit = new QLineEdit(TabSheet3);
        edit->setObjectName(u"edtAyar%1"_s.arg(line + 1));
        edit->setReadOnly(true);
        edtAyar[std::size_t(line)] = edit;
        sheet->addRow(LabelSettings::caption(LabelSettings::Line(line)), edit);
    }
    settings->addLayout(sheet, 0, 1);
    Memo1 = new QPlainTextEdit(messages::LabelDesignNote, TabSheet3);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMaximumHeight(60);
    settings->addWidget(Memo1, 1, 0, 1, 2);
    settings->setRowStretch(2, 1);
    settings->setColumnStretch(2, 1);
    // The settings tab stays hidden until tbListeClick opens it with at least one barcode chosen.
    pageControl()->setTabVisible(pageControl()->indexOf(TabSheet3), false);
}

Tfstok_barkodbas::~Tfstok_barkodbas() = default;

CardBarcodeConditions Tfstok_barkodbas::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    // The flag is true for E in either case with surrounding blanks, so " e " counts; empty or any
    // other text means no restriction.
    return {.stockFrom = page.text(u"edtStk1"_s),
            .stockTo = page.text(u"edtStk2"_s),
            .group = page.text(u"edtSgrup"_s),
            .withoutBarcodeOnly = page.text(u"edtNotBarkod"_s).trimmed().toUpper() == u"E"_s};
}

BarcodeChoice &Tfstok_barkodbas::choice() const
{
    return *m_choice;
}

// The base runs first, so that disabling the print button and filling in the design come after
// whatever it sets up.
void Tfstok_barkodbas::FormShow()
{
    ListReportWindow::FormShow();
    button(u"tbyazdir"_s)->setEnabled(false);
    Edit12->setText(firstLabelDesign(session().DBConn));
}

// The conditions are read from the page at each load, so edits made after going back take effect
// on the next listing.
void Tfstok_barkodbas::SorguAc()
{
    m_choice->load(conditions());
}

bool Tfstok_barkodbas::showsSettings() const
{
    return pageControl()->currentWidget() == TabSheet3;
}

// Serves both ways onto the list page. The list is made current before the settings tab is hidden,
// because Qt picks another tab by itself when the current one is hidden. The list button is
// enabled again because tbListeClick disables it on the way to the settings.
void Tfstok_barkodbas::showChoice()
{
    showList();
    pageControl()->setTabVisible(pageControl()->indexOf(TabSheet3), false);
    QAction *list = button(u"tbListe"_s);
    setCaption(*list, SettingsCaption);
    list->setEnabled(true);
    button(u"tbyazdir"_s)->setEnabled(false);
}

// One button with two jobs: from the conditions it loads the list, from the list it opens the
// settings. On the settings page it does nothing.
void Tfstok_barkodbas::tbListeClick()
{
    if (showsQuery()) {
        listClick();
        showChoice();
        return;
    }
    if (showsSettings())
        return;
    if (m_choice->chosen().empty()) {
        core::UyariGoster(messages::ChooseStock);
        // Thrown before any tab or button has changed, so the user stays on the list with
        // everything as it was.
        throw platform::Abort();
    }
    QTabWidget &pages = *pageControl();
    // The settings tab is shown and made current before the list tab is hidden, so the tab being
    // hidden is never the current one.
    pages.setTabVisible(pages.indexOf(TabSheet3), true);
    pages.setCurrentWidget(TabSheet3);
    pages.setTabVisible(pages.indexOf(listPage()), false);
    for (const char *name : {"tbListe", "tbSec", "tbKaldir"})
        button(QLatin1String(name))->setEnabled(false);
    button(u"tbyazdir"_s)->setEnabled(true);
    // Comes last because it may show a warning, by which time the page has been switched. A
    // missing design file does not send the user back to the list.
    dizayn_ayar_oku();
}

// Steps back one page: settings to list, list to conditions, and from the conditions it exits. The
// choice is not touched on the way.
void Tfstok_barkodbas::tbCikisClick()
{
    if (showsSettings()) {
        showChoice();
        return;
    }
    if (showsQuery()) {
        exitClick();
        return;
    }
    showQuery();
    // The button will load a list again from this page, so it gets back the caption it started
    // with.
    setCaption(*button(u"tbListe"_s), ListCaption);
}

void Tfstok_barkodbas::tbSecClick()
{
    m_choice->chooseAll();
}

void Tfstok_barkodbas::tbKaldirClick()
{
    m_choice->clear();
}

// Printing takes the design name in Edit12 at this moment, not the sheet values displayed. The
// copy count is passed on as raw text.
void Tfstok_barkodbas::tbyazdirClick()
{
    framework::showReportPreview(labelDesignPages(session(), Edit12->text(), m_choice->chosen(), nKopya->text()),
                                 framework::PreviewMode::NonModal, this);
}

void Tfstok_barkodbas::TmpSec()
{
    m_choice->toggle();
}

// Refreshes the whole settings display from the record named in Edit12. With no such record, every
// field and the folder are blanked, so nothing of an earlier design stays on screen.
void Tfstok_barkodbas::dizayn_ayar_oku()
{
    const std::optional<StokbardzRow> design = readLabelDesign(session().DBConn, Edit12->text());
    const LabelSettings sheet = design ? labelDesignSettings(*design) : LabelSettings();
    for (std::size_t line = 0; line < edtAyar.size(); ++line) {
        // Without a record the default sheet is ignored and blanks are shown, so defaults cannot
        // be mistaken for the design's values.
        const QString value = design ? sheet.values[line] : QString();
        // The bar type is stored under a name and shown by its caption; the other lines are shown
        // as stored.
        edtAyar[line]->setText(line == LabelSettings::BarType ? printing::barTypeCaption(value) : value);
    }
    lblDizaynYolu->setText(design ? design->DOSYAPATH.trimmed() : QString());
    const QString path = design ? labelDesignPath(*design) : QString();
    // No record, a blank path and a path that is a folder all give the same warning. The fields
    // are already updated by then.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        core::UyariGoster(messages::LabelDesignFileMissing);
}

void Tfstok_barkodbas::Button1Click()
{
    dizayn_ayar_oku();
}

void Tfstok_barkodbas::cxGrid1DBTableView1DblClick()
{
    TmpSec();
}

void Tfstok_barkodbas::keyPressEvent(QKeyEvent *event)
{
    // F3 must come without modifiers; Shift+F3, for example, goes on to the base window.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        framework::runControlEvent([this] { findNextMatch(); });
        return;
    }
    ListReportWindow::keyPressEvent(event);
}

// The event type is tested before the cast, which is valid for key events. Returning true keeps
// the table from acting on Space as well.
bool Tfstok_barkodbas::eventFilter(QObject *watched, QEvent *event)
{
    // Space on a row of the list chooses its barcode (cxGrid1DBTableView1KeyDown).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        framework::runControlEvent([this] { TmpSec(); });
        return true;
    }
    return ListReportWindow::eventFilter(watched, event);
}

// Here the window is handed to the host before FormShow sets its starting state.
Tfstok_barkodbas *stok_barkodbasAc(core::Session &session)
{
    auto *form = new Tfstok_barkodbas(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
