#include "accounts/balances/tfsorcbakiyelst.h"

#include "accounts/balances/balancecategories.h"
#include "accounts/balances/balanceconditions.h"
#include "accounts/balances/balancelist.h"
#include "accounts/balances/balancelistreport.h"
#include "accounts/balances/cardconditionedits.h"
#include "accounts/codelookupedit.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridsearch.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vexa::accounts {

namespace {

/// Draws a category code as its coloured mark, and nothing for a code
/// without one.
class CategoryMarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text.clear();
        cell.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        const std::optional<QColor> mark = categoryMark(index.data(Qt::DisplayRole).toString());
        if (!mark)
            return;
        const int side = std::min(option.rect.height() - 6, 14);
        const QRect box(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(mark->darker(150));
        painter->setBrush(*mark);
        painter->drawRoundedRect(box, 3, 3);
        painter->restore();
    }
};

} // namespace

struct Tfsorcbakiyelst::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , list(s)
        , level(QStringLiteral("cxGrid1DBTableView1"), list.rows())
    {
    }

    core::Session &session;
    BalanceList list;
    framework::GridLevel level;
    QList<CardConditionEdits> card;
    std::unique_ptr<framework::ReportPages> pages;
};

Tfsorcbakiyelst::Tfsorcbakiyelst(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fsorcbakiyelst"));
    setWindowTitle(QStringLiteral("Cari Bakiye Listesi"));
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("Liste"), 10, button);
    ToolBar1->addSeparator();
    tbRapor1 = framework::addFormButton(ToolBar1, session, "tbRapor1", QStringLiteral("      Rapor      "), 10, button);
    tbRapor2 = framework::addFormButton(ToolBar1, session, "tbRapor2", QStringLiteral("Rapor 2"), 10, button);
    tbRapor3 = framework::addFormButton(ToolBar1, session, "tbRapor3", QStringLiteral("Excel"), 39, button);
    tbKaydet = framework::addFormButton(ToolBar1, session, "tbKaydet", QStringLiteral("Kaydet"), 3, button);
    tbRapor4 = framework::addFormButton(ToolBar1, session, "tbRapor4", QStringLiteral("V.G.Alacaklar"), 10, button);
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çıkış"), 0, button);
    framework::onTriggered(tbListe, this, &Tfsorcbakiyelst::tbListeClick);
    framework::onTriggered(tbRapor1, this, &Tfsorcbakiyelst::tbRapor1Click);
    framework::onTriggered(tbRapor2, this, &Tfsorcbakiyelst::tbRapor2Click);
    framework::onTriggered(tbRapor3, this, &Tfsorcbakiyelst::tbRapor3Click);
    framework::onTriggered(tbKaydet, this, &Tfsorcbakiyelst::tbKaydetClick);
    framework::onTriggered(tbRapor4, this, &Tfsorcbakiyelst::tbRapor4Click);
    framework::onTriggered(tbCikis, this, &Tfsorcbakiyelst::tbCikisClick);
    layout->addWidget(ToolBar1);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    TabSheet1 = new QWidget(cxPageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    cxPageControl1->addTab(TabSheet1, QStringLiteral("Sorgu "));
    QWidget *page = TabSheet1;
    auto *grid = new QGridLayout(page);
    const QString kart = QStringLiteral("KART");
    const QString okod = QStringLiteral("OKOD");
    Edit1 = codeLookupEdit(session, page, "Edit1", kart, QStringLiteral("KODU"));
    Edit2 = codeLookupEdit(session, page, "Edit2", kart, QStringLiteral("KODU"));
    const auto dateEdit = [page](const char *name) {
        auto *edit = new framework::TaDateEdit(page);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    aDateEdit1 = dateEdit("aDateEdit1");
    aDateEdit2 = dateEdit("aDateEdit2");
    aDateEdit3 = dateEdit("aDateEdit3");
    aDateEdit4 = dateEdit("aDateEdit4");
    Edit3 = codeLookupEdit(session, page, "Edit3", okod, okod, QStringLiteral("falan='MOZELKOD1'"));
    Edit4 = codeLookupEdit(session, page, "Edit4", okod, okod, QStringLiteral("falan='MOZELKOD2'"));
    Edit5 = codeLookupEdit(session, page, "Edit5", okod, okod, QStringLiteral("falan='MOZELKOD3'"));
    edtcharokod = codeLookupEdit(session, page, "edtcharokod", okod, okod, QStringLiteral("falan='CARIHAR'"));
    edtGrupKod = codeLookupEdit(session, page, "edtGrupKod", okod, okod, QStringLiteral("FALAN='CKARTGRUP'"));
    edtBolgeKod = codeLookupEdit(session, page, "edtBolgeKod", okod, okod, QStringLiteral("falan='CAR_BOLKOD'"));
    aCalcEdit1 = new framework::TaCalcEdit(page);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    Edit6 = new QLineEdit(page);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setMaxLength(1);
    Edit8 = new QLineEdit(page);
    Edit8->setObjectName(QStringLiteral("Edit8"));
    Edit8->setMaxLength(1);
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Borç Bakiye"), QStringLiteral("Cari kodu")});
    d->card = newCardConditionEdits(page);
    const CardConditionEdits &c1 = d->card.at(0);
    const CardConditionEdits &c2 = d->card.at(1);
    const CardConditionEdits &c3 = d->card.at(2);
    const int row = addConditionRows(*grid, page, {
        {"Cari Hes.Kodu", Edit1, Edit2},
        {"Tarih", aDateEdit1, aDateEdit2},
        {"Vade", aDateEdit3, aDateEdit4},
        {"Cari Öz.Kod 1", Edit3},
        {"Cari Öz.Kod 2", Edit4},
        {"Cari Öz.Kod 3", Edit5},
        {"Cari Har.Öz.Kod", edtcharokod},
        {"Cari Grup Kod", edtGrupKod},
        {"Cari Bölge Kod", edtBolgeKod},
        {"C.Kart", c1.fldname, c1.fldsign, c1.Edit27},
        {"C.Kart", c2.fldname, c2.fldsign, c2.Edit27},
        {"C.Kart", c3.fldname, c3.fldsign, c3.Edit27},
        {"Min.Tutar TL", aCalcEdit1},
        {"Borç/Alacak", Edit6, new QLabel(QStringLiteral("[B/A/ ]"), page)},
        {"Bakiyesiz", Edit8, new QLabel(QStringLiteral("[E/H]"), page)},
        {"Liste Sıralama", ComboBox1},
    });
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(4, 1);

    TabSheet2 = new QWidget(cxPageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    cxPageControl1->addTab(TabSheet2, QStringLiteral("Liste "));
    auto *result = new QVBoxLayout(TabSheet2);
    result->setContentsMargins(0, 0, 0, 0);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Tüm alanlarda ara"), TabSheet2));
    aramatext = new QLineEdit(TabSheet2);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    search->addWidget(aramatext, 1);
    btnSonrakiniBul = new QPushButton(QStringLiteral("Sonrakini Bul"), TabSheet2);
    btnSonrakiniBul->setObjectName(QStringLiteral("btnSonrakiniBul"));
    search->addWidget(btnSonrakiniBul);
    lblKayitSay = new QLabel(TabSheet2);
    lblKayitSay->setObjectName(QStringLiteral("lblKayitSay"));
    search->addWidget(lblKayitSay);
    result->addLayout(search);
    auto *body = new QHBoxLayout;
    auto *side = new QVBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("Cari Ekstre"), TabSheet2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("Cari Kart"), TabSheet2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    side->addWidget(SpeedButton1);
    side->addWidget(SpeedButton2);
    side->addStretch(1);
    body->addLayout(side);
    cxGrid1 = new framework::DataGrid(TabSheet2);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    body->addWidget(cxGrid1, 1);
    result->addLayout(body, 1);
    layout->addWidget(cxPageControl1, 1);

    framework::connectHandler(SpeedButton1, &QPushButton::clicked, this, &Tfsorcbakiyelst::SpeedButton1Click);
    framework::connectHandler(SpeedButton2, &QPushButton::clicked, this, &Tfsorcbakiyelst::SpeedButton2Click);
    framework::connectHandler(btnSonrakiniBul, &QPushButton::clicked, this, &Tfsorcbakiyelst::btnSonrakiniBulClick);
    connect(aramatext, &QLineEdit::textChanged, this,
            [this] { framework::runControlEvent([this] { aramatextChange(); }); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, handler] { framework::runControlEvent([this, handler] { handler(this); }); });
        return action;
    };
    Aklama1 = item(PopupMenu1, "Aklama1", QStringLiteral("Tahsilat Görüşme Notu"), std::mem_fn(&Tfsorcbakiyelst::Aklama1Click));
    Kategori1 = PopupMenu1->addMenu(QStringLiteral("Kategori"));
    Kategori1->setObjectName(QStringLiteral("Kategori1"));
    const char *const categoryItems[] = {"Yeil1", "Krmz1", "Mavi2", "turuncu1", "Sar2", "bO1"};
    const QList<BalanceCategory> &categories = balanceCategories();
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const QString code = categories.at(i).code;
        QAction *action = item(Kategori1, categoryItems[i], categories.at(i).caption,
                               [code](Tfsorcbakiyelst *form) { form->KategoriUpd(code); });
        if (const std::optional<QColor> mark = categories.at(i).mark) {
            QPixmap swatch(12, 12);
            swatch.fill(*mark);
            action->setIcon(QIcon(swatch));
        }
    }
    PopupMenu1->addSeparator();
    CariKart1 = item(PopupMenu1, "CariKart1", QStringLiteral("Cari Kart"), std::mem_fn(&Tfsorcbakiyelst::SpeedButton2Click));
    CariEkstre1 = item(PopupMenu1, "CariEkstre1", QStringLiteral("Cari Ekstre"), std::mem_fn(&Tfsorcbakiyelst::SpeedButton1Click));
    CariHareketler1 = item(PopupMenu1, "CariHareketler1", QStringLiteral("Cari Hareketler"),
                           std::mem_fn(&Tfsorcbakiyelst::CariHareketler1Click));
    AyrntlTahsilatListesi1 = item(PopupMenu1, "AyrntlTahsilatListesi1", QStringLiteral("Ayrıntılı Tahsilat Listesi"),
                                  std::mem_fn(&Tfsorcbakiyelst::AyrntlTahsilatListesi1Click));
    AyrntldemeListesi1 = item(PopupMenu1, "AyrntldemeListesi1", QStringLiteral("Ayrıntılı Ödeme Listesi"),
                              std::mem_fn(&Tfsorcbakiyelst::AyrntldemeListesi1Click));

    // The list to read: its columns, the four amounts summed.
    framework::GridLevel &level = d->level;
    const struct
    {
        const char *field;
        const char *caption;
        int width;
        bool amount;
    } columns[] = {
        {"KODU", "Cari Hes.Kodu", 100, false},  {"FIRMA", "Firma", 220, false},
        {"TELEFON", "Telefon", 120, false},     {"BTUTARTL", "Borç", 95, true},
        {"ATUTARTL", "Alacak", 95, true},       {"BBAKIYE", "Bakiye Borç", 95, true},
        {"ABAKIYE", "Bakiye Alacak", 95, true}, {"TAHRENK", "Kategori", 60, false},
        {"TAHACIKLAMA", "Açıklama", 220, false}, {"TEMSILCI", "Temsilci", 80, false},
        {"SEMT", "Semt", 90, false},            {"ILCE", "İlçe", 90, false},
        {"ADRES", "Adres", 220, false},
    };
    for (const auto &c : columns) {
        framework::GridColumn &column = level.addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        if (c.amount) {
            column.footer = framework::SummaryKind::Sum;
            column.summaryFormat = QStringLiteral(",0.00");
        }
    }
    level.options().indicator = true;
    cxGrid1->setLevel(&level);
    if (QTableView *view = cxGrid1->view(level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setItemDelegateForColumn(level.findColumn(QStringLiteral("TAHRENK")), new CategoryMarkDelegate(view));
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { SpeedButton1Click(); }); });
    }

    d->pages = std::make_unique<framework::ReportPages>(session, *cxPageControl1, *TabSheet1, *TabSheet2, *tbListe,
                                                        *tbCikis);
    d->pages->setListActions({tbRapor1, tbRapor2, tbRapor3, tbKaydet});
}

Tfsorcbakiyelst::~Tfsorcbakiyelst()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

BalanceList &Tfsorcbakiyelst::list() const
{
    return d->list;
}

framework::GridLevel &Tfsorcbakiyelst::cxGrid1DBTableView1() const
{
    return d->level;
}

const QList<CardConditionEdits> &Tfsorcbakiyelst::cardEdits() const
{
    return d->card;
}

BalanceConditions Tfsorcbakiyelst::conditions() const
{
    BalanceConditions c;
    c.codeFrom = Edit1->text();
    c.codeTo = Edit2->text();
    c.from = aDateEdit1->date();
    c.to = aDateEdit2->date();
    c.dueFrom = aDateEdit3->date();
    c.dueTo = aDateEdit4->date();
    c.cardSpecial1 = Edit3->text();
    c.cardSpecial2 = Edit4->text();
    c.cardSpecial3 = Edit5->text();
    c.movementSpecial = edtcharokod->text();
    // One group: the range from it to it.
    c.groupFrom = edtGrupKod->text();
    c.groupTo = edtGrupKod->text();
    c.region = edtBolgeKod->text();
    c.free = cardConditions(d->card);
    c.minimum = aCalcEdit1->value();
    c.side = Edit6->text();
    c.withoutBalance = Edit8->text();
    return c;
}

BalanceOrder Tfsorcbakiyelst::order() const
{
    return ComboBox1->currentIndex() == 1 ? BalanceOrder::Code : BalanceOrder::DebitBalance;
}

void Tfsorcbakiyelst::mastershow()
{
    framework::paintInContentColour(d->session, *this);
    d->pages->showQuery();
    Edit8->setText(QStringLiteral("H"));
    ComboBox1->setCurrentIndex(0);
    resetCardConditionEdits(d->session, d->card);
    d->list.forgetChanges();
    tbRapor4->setEnabled(true);
}

void Tfsorcbakiyelst::tbListeClick()
{
    Sorguac();
    d->pages->showList();
}

void Tfsorcbakiyelst::Sorguac()
{
    aCalcEdit1->setValue(std::abs(aCalcEdit1->value()));
    d->list.load(conditions(), order());
    lblKayitSay->setText(QStringLiteral("Kayıt Sayısı : %1").arg(d->list.rows().recordCount()));
}

void Tfsorcbakiyelst::tbRapor1Click()
{
    framework::showReportPreview(
        balanceListPages(d->list.rows(), BalanceReportLayout::Portrait, d->session.DBConn.serverNow()),
        framework::PreviewMode::NonModal);
}

void Tfsorcbakiyelst::tbRapor2Click()
{
    framework::showReportPreview(
        balanceListPages(d->list.rows(), BalanceReportLayout::Landscape, d->session.DBConn.serverNow()),
        framework::PreviewMode::NonModal);
}

void Tfsorcbakiyelst::tbRapor3Click()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfsorcbakiyelst::tbRapor4Click()
{
    d->session.registry().part<core::FormOpeners>().open(
        QStringLiteral("cari_tah_sor_normAc"),
        core::OpenerCall{.session = d->session,
                         .csorgu = {},
                         .cActivePage = {},
                         .sender = this,
                         .extras = {{QStringLiteral("cKodu"), QString()}}});
}

void Tfsorcbakiyelst::tbKaydetClick()
{
    const QStringList changedElsewhere = d->list.save();
    if (!changedElsewhere.isEmpty())
        core::UyariGoster(QStringLiteral("Listelendikten sonra başka bir kullanıcının değiştirdiği kartlar "
                                         "kaydedilmedi: %1")
                              .arg(changedElsewhere.join(QStringLiteral(", "))));
}

bool Tfsorcbakiyelst::mayDropChanges()
{
    return !d->list.isChanged()
        || core::MesajGoster(QStringLiteral("Kaydetmeden çıkmak istiyormusunuz"), QStringLiteral("Dikkat"),
                             core::MesajTipi::EvetHayir)
               == core::mesajSonucu::Evet;
}

void Tfsorcbakiyelst::tbCikisClick()
{
    if (!mayDropChanges())
        return;
    d->list.forgetChanges();
    if (d->pages->showsQuery())
        close();
    else
        d->pages->showQuery();
}

void Tfsorcbakiyelst::closeEvent(QCloseEvent *event)
{
    if (!mayDropChanges()) {
        event->ignore();
        return;
    }
    d->list.forgetChanges();
    QWidget::closeEvent(event);
}

QString Tfsorcbakiyelst::currentCode() const
{
    const platform::MemoryDataset &rows = d->list.rows();
    return rows.isEmpty() ? QString() : rows.fieldByName(QStringLiteral("KODU")).asString().trimmed();
}

void Tfsorcbakiyelst::openForAccount(const QString &opener, const QVariantHash &extras)
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    QVariantHash with = extras;
    with.insert(QStringLiteral("cKodu"), code);
    d->session.registry().part<core::FormOpeners>().open(
        opener, core::OpenerCall{.session = d->session, .csorgu = {}, .cActivePage = {}, .sender = this, .extras = with});
}

void Tfsorcbakiyelst::SpeedButton1Click()
{
    openForAccount(QStringLiteral("sorcekstreAc"), {});
}

void Tfsorcbakiyelst::SpeedButton2Click()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    const QString ckp = d->list.rows().fieldByName(QStringLiteral("CKP")).asString().trimmed();
    d->session.registry().part<core::FormOpeners>().open(
        QStringLiteral("carikart2Ac"),
        core::OpenerCall{.session = d->session,
                         .csorgu = platform::SqlCondition::equals(QStringLiteral("KODU"), code),
                         .cActivePage = QStringLiteral("1"),
                         .sender = this,
                         .extras = {{QStringLiteral("cCKP"), ckp.isEmpty() ? QStringLiteral("K") : ckp}}});
}

void Tfsorcbakiyelst::CariHareketler1Click()
{
    openForAccount(QStringLiteral("carikart2_carihar2Ac"), {});
}

void Tfsorcbakiyelst::AyrntlTahsilatListesi1Click()
{
    openForAccount(QStringLiteral("cari_tah_sorAc"), {{QStringLiteral("cLisTur"), QStringLiteral("T")}});
}

void Tfsorcbakiyelst::AyrntldemeListesi1Click()
{
    openForAccount(QStringLiteral("cari_tah_sorAc"), {{QStringLiteral("cLisTur"), QStringLiteral("O")}});
}

void Tfsorcbakiyelst::Aklama1Click()
{
    platform::MemoryDataset &rows = d->list.rows();
    if (rows.isEmpty())
        return;
    const QString current = rows.fieldByName(QStringLiteral("TAHACIKLAMA")).asString();
    QString note = current;
    framework::u4InputBox(QStringLiteral("Açıklama"), QStringLiteral("Tah.Açıklama"), note, framework::InputEditor::Memo);
    if (note != current)
        d->list.setNote(note);
}

void Tfsorcbakiyelst::KategoriUpd(const QString &cK)
{
    d->list.setCategory(cK);
}

void Tfsorcbakiyelst::aramatextChange()
{
    platform::MemoryDataset &rows = d->list.rows();
    if (rows.isEmpty())
        return;
    const int before = rows.recNo();
    d->level.focusRecord(1);
    if (!framework::CxGridAra(d->level, aramatext->text(), QString(), framework::SearchScope::AllColumns,
                              framework::SearchStart::AtFocused))
        d->level.focusRecord(before);
}

void Tfsorcbakiyelst::btnSonrakiniBulClick()
{
    framework::CxGridAra(d->level, aramatext->text(), QString(), framework::SearchScope::AllColumns,
                         framework::SearchStart::AfterFocused);
}

void Tfsorcbakiyelst::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        framework::runControlEvent([this] { btnSonrakiniBulClick(); });
        return;
    }
    if (!d->pages->keyPressed(*event))
        QWidget::keyPressEvent(event);
}

Tfsorcbakiyelst *sorcbakiyelstAc(core::Session &session)
{
    auto *form = new Tfsorcbakiyelst(session);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::accounts
