/*
 * Shows the dialog that previews and prints serial number labels for one stock item. The
 * constructor builds the toolbar, the grid and the settings fields, but no data. MasterShow then
 * fills the label rows, attaches them to the grid and reads the settings, so it has to be called
 * before the dialog is run. Printing takes the rows and the settings as they stand on screen,
 * while the settings file is written only by its own button.
 */
#include "stock/serials/tfbarkodbas_serino.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/memorydataset.h"
#include "printing/labels/labelmessages.h"
#include "printing/labels/labelprint.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsettingsfields.h"
#include "stock/serials/serialtracking.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString SerialLabelNote = u"Not: Düzeltme yaptığınız etiket dizaynlarınızı farklı isimlerle saklayınız"_s;

} // namespace

// The level is constructed on `labels`, so `labels` must stay declared before it: members are
// built in declaration order and destroyed in reverse. The session is held by reference and has to
// outlive the dialog.
struct TfBarKodBas_serino::Private
{
    explicit Private(core::Session &session)
        : session(session)
        , level(u"cxGrid1DBTableView1"_s, labels)
    {
    }

    core::Session &session;
    platform::MemoryDataset labels;
    framework::GridLevel level;
};

TfBarKodBas_serino::TfBarKodBas_serino(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fBarKodBas_serino"_s);
    setWindowTitle(u"Barkod Etiket Basımı"_s);
    setModal(true);
    resize(980, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolButton5 = framework::addFormButton(ToolBar1, session, "ToolButton5", u"Barkod  Yazdır"_s, 10, QSize(100, 47));
    ToolButton6 = framework::addFormButton(ToolBar1, session, "ToolButton6", u"Rapor Dizaynı"_s, 39, QSize(100, 47));
    ToolButton7 = framework::addFormButton(ToolBar1, session, "ToolButton7", u"Ayarları Kaydet"_s, 3, QSize(100, 47));
    ToolButton8 = framework::addFormButton(ToolBar1, session, "ToolButton8", u"Çıkış"_s, 0, QSize(80, 47));
    // A table of actions and member functions lets one loop connect all four buttons, so that each
    // handler runs inside runControlEvent. A new button belongs in this table too.
    const std::pair<QAction *, void (TfBarKodBas_serino::*)()> buttons[] = {
        {ToolButton5, &TfBarKodBas_serino::ToolButton5Click},
        {ToolButton6, &TfBarKodBas_serino::ToolButton6Click},
        {ToolButton7, &TfBarKodBas_serino::ToolButton7Click},
        {ToolButton8, &TfBarKodBas_serino::ToolButton8Click}};
    for (const auto &[action, handler] : buttons)
        connect(action, &QAction::triggered, this,
                [this, handler] { framework::runControlEvent([&] { (this->*handler)(); }); });
    layout->addWidget(ToolBar1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    // These are the fields serialLabelRows creates, except CINSI, which is in the rows for the
    // label but has no grid column.
    const std::pair<const char *, const char *> columns[] = {
        {"STOKKOD", "Stok Kodu"}, {"STBARKOD", "Barkod"}, {"SERINO", "Seri No"}, {"ACIKLAMA", "Açıklama"},
        {"STACIKLAMA", "Stok Açıklama"}, {"OK1", "Ö.K1"}, {"OK2", "Ö.K2"}, {"OK3", "Ö.K3"}, {"OK4", "Ö.K4"},
        {"OK5", "Ö.K5"}};
    for (const auto &[field, caption] : columns)
        d->level.addColumn(QLatin1String(field), QString::fromUtf8(caption), 90);
    d->level.options().indicator = true;
    // The grid gets its level only in MasterShow, once the label rows have their fields.
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    framework::GridRenkAyarla(session, cxGrid1);
    body->addWidget(cxGrid1, 1);

    auto *side = new QVBoxLayout;
    fields = new printing::LabelSettingsFields(this);
    side->addWidget(fields);
    auto *folder = new QLabel(this);
    folder->setObjectName(u"lblDizaynYolu"_s);
    folder->setWordWrap(true);
    // The folder is that of the default layout, not of one chosen in the saved settings, which
    // have not been read at this point. absolutePath gives the directory without the file name.
    folder->setText(u"Dizayn klasörü: "_s
                    + QFileInfo(printing::findLabelLayout(session, serialLabelDefaults()[printing::LabelSettings::LayoutFile]))
                          .absolutePath());
    side->addWidget(folder);
    auto *note = new QLabel(SerialLabelNote, this);
    note->setObjectName(u"Label1"_s);
    note->setWordWrap(true);
    side->addWidget(note);
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body, 1);
}

// Left to Qt, the grid would be deleted by the QWidget base destructor, after the member `d` with
// the level and rows is already gone. Deleting it here also removes it from its parent's children,
// so it is not deleted twice.
TfBarKodBas_serino::~TfBarKodBas_serino()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

void TfBarKodBas_serino::MasterShow(const platform::Dataset &serials, const QString &stockCode)
{
    framework::paintInContentColour(d->session, *this);
    // The rows come before setLevel because serialLabelRows closes the dataset and rebuilds its
    // fields. `serials` is only read during this call and no reference to it is kept.
    serialLabelRows(d->session.DBConn, stockCode, serials, d->labels);
    cxGrid1->setLevel(&d->level);
    // The defaults are passed along to stand in for what the file does not give.
    fields->setSettings(printing::readLabelSettings(serialLabelSettingsPath(d->session), serialLabelDefaults()));
}

platform::MemoryDataset &TfBarKodBas_serino::labels() const
{
    // The rows can be changed through this reference although the method is const, because
    // constness does not reach through the unique_ptr.
    return d->labels;
}

platform::report::PageModel TfBarKodBas_serino::pages() const
{
    // The settings come from the fields on screen, so changes that have not been saved already
    // affect the pages. Both the rows and the settings are there only after MasterShow.
    platform::report::PageModel pages = printing::labelPages(d->session, fields->settings(), d->labels);
    pages.name = windowTitle();
    return pages;
}

void TfBarKodBas_serino::ToolButton5Click()
{
    framework::showReportPreview(pages(), framework::PreviewMode::Modal, this);
}

void TfBarKodBas_serino::ToolButton6Click()
{
    fields->openLayout(d->session);
}

void TfBarKodBas_serino::ToolButton7Click()
{
    printing::writeLabelSettings(serialLabelSettingsPath(d->session), fields->settings());
    // The message comes after the write, so it is not shown if writing throws.
    core::MesajGoster(printing::labelmessages::SettingsSaved, QString(), 2);
}

void TfBarKodBas_serino::ToolButton8Click()
{
    // Closing writes nothing, so settings changed but not saved are dropped.
    reject();
}

void barkodbas_serinoAc(core::Session &session, const platform::Dataset &serials, const QString &cStokKod,
                        QWidget *parent)
{
    // The dialog lives on the stack and exec blocks until it is closed, so the session and the
    // parent need to last only for this call. The result of exec is not used, as there is nothing
    // to accept.
    TfBarKodBas_serino dialog(session, parent);
    dialog.MasterShow(serials, cStokKod);
    dialog.exec();
}

} // namespace vexa::stock
