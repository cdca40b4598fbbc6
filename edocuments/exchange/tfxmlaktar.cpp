#include "edocuments/exchange/tfxmlaktar.h"

#include "core/counters/generatednames.h"
#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/exchange/exchangeparameters.h"
#include "edocuments/exchange/exportkinds.h"
#include "edocuments/exchange/exportmessages.h"
#include "edocuments/exchange/tfxmlkdv.h"
#include "edocuments/exchange/xmlexport.h"
#include "framework/documents/documentroot.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QString Sec = u"SEC"_s;

/// A check box's picture, for the choice's "E" and "H".
QIcon checkIcon(bool checked)
{
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 13, 13);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QPixmap picture(13, 13);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return QIcon(picture);
}

} // namespace

struct TfXmlAktar::Private
{
    explicit Private(core::Session &session)
        : qchM(session.DBConn)
        , selection(u"cxGrid1DBTableView1"_s, qchM)
        , messages(u"cxGrid2DBTableView1"_s, tmpMesaj)
        , warnings(u"cxGrid3DBTableView1"_s, tmpUyari)
    {
    }

    platform::QueryDataset qchM;
    platform::MemoryDataset tmpMesaj;
    platform::MemoryDataset tmpUyari;
    framework::GridLevel selection;
    framework::GridLevel messages;
    framework::GridLevel warnings;
    framework::DataGrid *selectionGrid = nullptr;
    framework::DataGrid *messageGrid = nullptr;
    framework::DataGrid *warningGrid = nullptr;
    QLabel *caption = nullptr;
    framework::TaDateEdit *start = nullptr;
    framework::TaDateEdit *end = nullptr;
    QComboBox *listExported = nullptr;
    QLineEdit *file = nullptr;
    QLabel *folder = nullptr;
};

TfXmlAktar::TfXmlAktar(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fXmlAktar"_s);
    setWindowTitle(u"Xml Aktarım"_s);
    resize(1100, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const auto add = [&](const char *name, const QString &caption, int image, int width) {
        return framework::addFormButton(ToolBar1, session, name, caption, image, QSize(width, 47));
    };
    tbSec = add("tbSec", u"Tümünü Seç"_s, 2, 86);
    tbKaldir = add("tbKaldir", u"Tümünü Kaldır"_s, 1, 86);
    tbExcelListe = add("tbExcelListe", u"   Excel (Liste)  "_s, 39, 96);
    tbExcelUyari = add("tbExcelUyari", u"Excel (Uyarı)"_s, 39, 86);
    tbExcelMesaj = add("tbExcelMesaj", u"Excel (Mesaj)"_s, 39, 86);
    tbKdv = add("tbKdv", u"KDV Hesapları"_s, 4, 86);
    tbCikis = add("tbCikis", u"        Çıkış        "_s, 6, 96);
    const auto bind = [this](QAction *action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this, [handler] { framework::runControlEvent(handler); });
    };
    bind(tbSec, [this] { TopluSec(u"E"_s); });
    bind(tbKaldir, [this] { TopluSec(u"H"_s); });
    bind(tbExcelListe, [this] { framework::ExportCxGridToXls(this->session(), d->selection); });
    bind(tbExcelUyari, [this] { framework::ExportCxGridToXls(this->session(), d->warnings); });
    bind(tbExcelMesaj, [this] { framework::ExportCxGridToXls(this->session(), d->messages); });
    bind(tbKdv, [this] { vatAccounts(); });
    bind(tbCikis, [this] { close(); });
    layout->addWidget(ToolBar1);

    auto *upper = new QHBoxLayout;
    upper->setContentsMargins(10, 6, 10, 6);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Entegrasyona Girecek İşlem"_s, this), 0, 0);
    d->caption = new QLabel(this);
    d->caption->setObjectName(u"Label5"_s);
    QFont bold = d->caption->font();
    bold.setBold(true);
    d->caption->setFont(bold);
    fields->addWidget(d->caption, 0, 1, 1, 3);
    fields->addWidget(new QLabel(u"Başlangıç Tarihi"_s, this), 1, 0);
    d->start = new framework::TaDateEdit(this);
    d->start->setObjectName(u"BaslangicTarihi"_s);
    fields->addWidget(d->start, 1, 1);
    fields->addWidget(new QLabel(u"Bitiş Tarihi"_s, this), 1, 2);
    d->end = new framework::TaDateEdit(this);
    d->end->setObjectName(u"BitisTarihi"_s);
    fields->addWidget(d->end, 1, 3);
    fields->addWidget(new QLabel(u"Aktarılan Kayıtlar Listelensin mi?"_s, this), 2, 0);
    d->listExported = new QComboBox(this);
    d->listExported->setObjectName(u"AktarilanKayitlar"_s);
    d->listExported->addItems({u"Hayır"_s, u"Evet"_s});
    fields->addWidget(d->listExported, 2, 1);
    fields->addWidget(new QLabel(u"Xml Dosya Adı"_s, this), 3, 0);
    d->file = new QLineEdit(this);
    d->file->setObjectName(u"edXmlFile"_s);
    d->file->setReadOnly(true);
    fields->addWidget(d->file, 3, 1, 1, 3);
    fields->addWidget(new QLabel(u"Xml Dosya Dizin Adı"_s, this), 4, 0);
    d->folder = new QLabel(this);
    d->folder->setObjectName(u"lblXmlPath"_s);
    fields->addWidget(d->folder, 4, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    btnlistele = new QPushButton(u"Listele"_s, this);
    btnlistele->setObjectName(u"btnlistele"_s);
    btnfisolustur = new QPushButton(u"Xml Dosyası  Oluştur"_s, this);
    btnfisolustur->setObjectName(u"btnfisolustur"_s);
    buttons->addWidget(btnlistele);
    buttons->addWidget(btnfisolustur);
    buttons->addStretch(1);
    fields->addLayout(buttons, 5, 0, 1, 4);
    connect(btnlistele, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { sorguac(); }); });
    connect(btnfisolustur, &QPushButton::clicked, this,
            [this] { framework::runControlEvent([this] { btnfisolusturClick(); }); });
    upper->addLayout(fields, 0);
    d->messageGrid = new framework::DataGrid(this);
    d->messageGrid->setObjectName(u"cxGrid2"_s);
    upper->addWidget(d->messageGrid, 1);
    layout->addLayout(upper);

    auto *lower = new QSplitter(Qt::Horizontal, this);
    d->selectionGrid = new framework::DataGrid(lower);
    d->selectionGrid->setObjectName(u"cxGrid1"_s);
    d->warningGrid = new framework::DataGrid(lower);
    d->warningGrid->setObjectName(u"cxGrid3"_s);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 1);
    lower->setSizes({800, 300});
    lower->setChildrenCollapsible(false);
    layout->addWidget(lower, 1);

    d->tmpMesaj.addField(u"UYARI"_s, platform::FieldType::Text, 200).setLabel(u"Mesajlar"_s);
    d->tmpUyari.addField(u"UYARI"_s, platform::FieldType::Text, 200).setLabel(u"Uyarı"_s);
    d->tmpUyari.addField(u"REFNO"_s, platform::FieldType::Float).setLabel(u"RefNo"_s);
    d->tmpMesaj.open();
    d->tmpUyari.open();
    d->messages.addColumn(u"UYARI"_s, u"Mesajlar"_s, 420);
    d->warnings.addColumn(u"UYARI"_s, u"Uyarı"_s, 260);
    d->warnings.addColumn(u"REFNO"_s, u"RefNo"_s, 70);
    for (framework::GridLevel *notes : {&d->messages, &d->warnings}) {
        notes->options().indicator = true;
        notes->options().allowEdit = false;
        notes->options().allowAppend = false;
        notes->options().allowInsert = false;
        notes->options().allowDelete = false;
    }
    d->messageGrid->setLevel(&d->messages);
    d->warningGrid->setLevel(&d->warnings);
}

TfXmlAktar::~TfXmlAktar()
{
    // The grids, child widgets, would go after the members: they go first,
    // so that hiding them on the way out never reads a level already gone.
    delete d->selectionGrid;
    delete d->messageGrid;
    delete d->warningGrid;
}

const ExportKind &TfXmlAktar::kind() const
{
    return exportKind(nIslem);
}

QString TfXmlAktar::fileName() const
{
    return d->file->text();
}

platform::QueryDataset &TfXmlAktar::qchM() const
{
    return d->qchM;
}

platform::MemoryDataset &TfXmlAktar::tmpMesaj() const
{
    return d->tmpMesaj;
}

platform::MemoryDataset &TfXmlAktar::tmpUyari() const
{
    return d->tmpUyari;
}

framework::TaDateEdit *TfXmlAktar::BaslangicTarihi() const
{
    return d->start;
}

framework::TaDateEdit *TfXmlAktar::BitisTarihi() const
{
    return d->end;
}

void TfXmlAktar::setListExported(bool listed)
{
    d->listExported->setCurrentIndex(listed ? 1 : 0);
}

framework::DataGrid *TfXmlAktar::selectionGrid() const
{
    return d->selectionGrid;
}

void TfXmlAktar::mastershow()
{
    core::Session &s = session();
    cXMLPath = QDir::cleanPath(QDir(framework::documentRoot(s)).filePath(parameters::XmlFolder.read(s)));
    d->folder->setText(QDir::toNativeSeparators(cXMLPath));

    const ExportKind &k = kind();
    // The menu entry's caption names the kind on the window's tab too.
    setWindowTitle(k.caption);
    d->caption->setText(k.caption);
    framework::GridLevel &level = d->selection;
    level.clearColumns();
    framework::GridListeAyarla(s, &level, k.design);
    // The choice stands first, whatever the layout shows after it.
    std::vector<framework::GridColumn> designed;
    for (int c = 0; c < level.columnCount(); ++c)
        if (level.column(c).fieldName.compare(Sec, Qt::CaseInsensitive) != 0)
            designed.push_back(level.column(c));
    level.clearColumns();
    level.addColumn(Sec, u"Seçim"_s, 45).icons = {{u"E"_s, checkIcon(true)}, {u"H"_s, checkIcon(false)}};
    for (const framework::GridColumn &column : designed)
        level.addColumn(column.fieldName) = column;
    level.options().allowEdit = false;
    level.options().allowAppend = false;
    level.options().allowInsert = false;
    level.options().allowDelete = false;
    showSelection();

    const QDate today = s.Bugun.isValid() ? s.Bugun : QDate::currentDate();
    d->start->setDate(QDate(today.year(), today.month(), 1));
    d->end->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    d->start->setEnabled(!k.isCard());
    d->end->setEnabled(!k.isCard());
}

void TfXmlAktar::showSelection()
{
    // Each build of the grid makes its view anew.
    d->selectionGrid->setLevel(&d->selection);
    if (QTableView *view = d->selectionGrid->view(d->selection))
        connect(view, &QTableView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { toggleFocused(); }); });
}

void TfXmlAktar::sorguac()
{
    core::Session &s = session();
    clearNotes();
    const ExportKind &k = kind();
    d->file->setText(core::ZamanliAdAl(s, k.prefix) + u".XML"_s);
    const ExportListing listing =
        exportListing(k, d->start->date(), d->end->date(), d->listExported->currentIndex() == 1);
    d->qchM.close();
    d->qchM.setSql(listing.sql, listing.params);
    d->qchM.open();
    framework::FormatAyarlaJvMem(d->qchM, s);
    showSelection();
}

void TfXmlAktar::TopluSec(const QString &cSec)
{
    platform::QueryDataset &list = d->qchM;
    if (!list.isActive())
        return;
    const int focused = list.recNo();
    platform::Field &sec = list.fieldByName(Sec);
    {
        // One notice for the grid at the end, not one a row.
        platform::HeldControls held(list);
        for (int r = 1; r <= list.recordCount(); ++r)
            list.setFollowingValue(r, sec, cSec);
    }
    if (focused >= 1 && focused <= list.recordCount())
        list.setRecNo(focused);
}

void TfXmlAktar::toggleFocused()
{
    platform::QueryDataset &list = d->qchM;
    if (!list.isActive() || list.isEmpty())
        return;
    platform::Field &sec = list.fieldByName(Sec);
    list.setFollowingValue(list.recNo(), sec, sec.asString() == u"E"_s ? u"H"_s : u"E"_s);
}

void TfXmlAktar::btnfisolusturClick()
{
    if (!d->qchM.isActive())
        return;
    core::Session &s = session();
    if (parameters::XmlFolder.read(s).isEmpty()) {
        core::UyariGoster(messages::NoFolder);
        return;
    }
    QDir().mkpath(QDir(cXMLPath).filePath(u"arsiv"_s));
    if (!QDir(cXMLPath).exists()) {
        core::UyariGoster(QDir::toNativeSeparators(cXMLPath) + messages::MakeFolder);
        return;
    }
    const ExportKind &k = kind();
    MesajEkle(k.caption + messages::ExportStarts);
    try {
        const ExportOutcome outcome = exportFile(s, k, cXMLPath, d->file->text(), d->qchM);
        for (const QString &key : outcome.exportedMeanwhile)
            UyariEkle(key + messages::ExportedMeanwhile, k.isCard() ? 0 : key.toDouble());
        MesajEkle(messages::ExportMarking);
        MesajEkle(messages::ExportCount + QString::number(outcome.marked));
    } catch (const platform::DbError &e) {
        UyariEkle(messages::ExportFailed + e.text(), 0);
    } catch (const platform::UserError &e) {
        UyariEkle(messages::ExportFailed + e.text(), 0);
    }
    d->qchM.close();
    showSelection();
}

void TfXmlAktar::vatAccounts()
{
    xmlkdvAc(session());
}

void TfXmlAktar::MesajEkle(const QString &cUyari)
{
    d->tmpMesaj.append();
    d->tmpMesaj.fieldByName(u"UYARI"_s).setValue(cUyari.left(200));
    d->tmpMesaj.post();
}

void TfXmlAktar::UyariEkle(const QString &cUyari, double nRefno)
{
    d->tmpUyari.append();
    d->tmpUyari.fieldByName(u"UYARI"_s).setValue(cUyari.left(200));
    d->tmpUyari.fieldByName(u"REFNO"_s).setValue(nRefno);
    d->tmpUyari.post();
}

void TfXmlAktar::clearNotes()
{
    for (platform::MemoryDataset *notes : {&d->tmpMesaj, &d->tmpUyari}) {
        notes->close();
        notes->open();
    }
}

XmlExportOpening XmlExportOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(XmlExportOpening{.nIslem = a.number<int>(u"nIslem"_s)});
}

TfXmlAktar *XmlAktarAc(core::Session &session, const XmlExportOpening &opening)
{
    auto *form = new TfXmlAktar(session);
    form->nIslem = opening.nIslem;
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::edocuments
