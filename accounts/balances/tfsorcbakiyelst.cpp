#include "accounts/balances/tfsorcbakiyelst.h"

#include "accounts/accountsmessages.h"
#include "accounts/balances/balancecategories.h"
#include "accounts/balances/balanceconditionpage.h"
#include "accounts/balances/balancelist.h"
#include "accounts/balances/balancelistreport.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/menuitems.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridsearch.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;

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

const framework::ListReportDeclaration BalanceListWindow{
    .name = "fsorcbakiyelst",
    .query = "SORCBAKIYELST",
    .pageControl = "cxPageControl1",
    .queryCaption = "Sorgu ",
    .listCaption = "Liste ",
    .buttons = {ListReportButton::list("tbListe"),
                {},
                {"tbRapor1", "      Rapor      ", 10, &Tfsorcbakiyelst::tbRapor1Click},
                {"tbRapor2", "Rapor 2", 10, &Tfsorcbakiyelst::tbRapor2Click},
                ListReportButton::excel("tbRapor3"),
                {"tbKaydet", "Kaydet", 3, &Tfsorcbakiyelst::tbKaydetClick},
                {"tbRapor4", "V.G.Alacaklar", 10, &Tfsorcbakiyelst::tbRapor4Click, ButtonRole::Always},
                {"tbCikis", "Çıkış", 0, &Tfsorcbakiyelst::tbCikisClick, ButtonRole::Exit}},
    // The list to read: its columns, the four amounts summed.
    .columns = {{"KODU", "Cari Hes.Kodu", 100},
                {"FIRMA", "Firma", 220},
                {"TELEFON", "Telefon", 120},
                {"BTUTARTL", "Borç", 95, true},
                {"ATUTARTL", "Alacak", 95, true},
                {"BBAKIYE", "Bakiye Borç", 95, true},
                {"ABAKIYE", "Bakiye Alacak", 95, true},
                {"TAHRENK", "Kategori", 60},
                {"TAHACIKLAMA", "Açıklama", 220},
                {"TEMSILCI", "Temsilci", 80},
                {"SEMT", "Semt", 90},
                {"ILCE", "İlçe", 90},
                {"ADRES", "Adres", 220}},
    .indicator = true,
    .rowDoubleClick = &Tfsorcbakiyelst::SpeedButton1Click,
};

} // namespace

Tfsorcbakiyelst::Tfsorcbakiyelst(core::Session &session, QWidget *parent)
    : ListReportWindow(session, BalanceListWindow, parent)
    , m_list(std::make_shared<BalanceList>(session))
{
    setRows(m_list->rows(), m_list);
    QWidget *result = listPage();
    const AllColumnsSearch search = addAllColumnsSearch();
    aramatext = search.text;
    btnSonrakiniBul = search.next;
    lblKayitSay = new QLabel(result);
    lblKayitSay->setObjectName(u"lblKayitSay"_s);
    search.row->addWidget(lblKayitSay);
    QVBoxLayout &layout = listLayout();
    // The side buttons beside the grid.
    auto *body = new QHBoxLayout;
    auto *side = new QVBoxLayout;
    SpeedButton1 = new QPushButton(u"Cari Ekstre"_s, result);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton2 = new QPushButton(u"Cari Kart"_s, result);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    side->addWidget(SpeedButton1);
    side->addWidget(SpeedButton2);
    side->addStretch(1);
    body->addLayout(side);
    layout.removeWidget(&grid());
    body->addWidget(&grid(), 1);
    layout.addLayout(body, 1);

    framework::connectHandler(SpeedButton1, &QPushButton::clicked, this, &Tfsorcbakiyelst::SpeedButton1Click);
    framework::connectHandler(SpeedButton2, &QPushButton::clicked, this, &Tfsorcbakiyelst::SpeedButton2Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    Aklama1 = framework::addMenuItem(*this, *PopupMenu1, u"Tahsilat Görüşme Notu"_s, u"Aklama1"_s, {},
                                     &Tfsorcbakiyelst::Aklama1Click, framework::ItemKey::InMenu);
    Kategori1 = PopupMenu1->addMenu(u"Kategori"_s);
    Kategori1->setObjectName(u"Kategori1"_s);
    const char *const categoryItems[] = {"Yeil1", "Krmz1", "Mavi2", "turuncu1", "Sar2", "bO1"};
    const QList<BalanceCategory> &categories = balanceCategories();
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const QString code = categories.at(i).code;
        QAction *action = framework::addMenuItem(
            *this, *Kategori1, categories.at(i).caption, QLatin1String(categoryItems[i]), {},
            [this, code] { KategoriUpd(code); }, framework::ItemKey::InMenu);
        if (const std::optional<QColor> mark = categories.at(i).mark) {
            QPixmap swatch(12, 12);
            swatch.fill(*mark);
            action->setIcon(QIcon(swatch));
        }
    }
    PopupMenu1->addSeparator();
    CariKart1 = framework::addMenuItem(*this, *PopupMenu1, u"Cari Kart"_s, u"CariKart1"_s, {},
                                       &Tfsorcbakiyelst::SpeedButton2Click, framework::ItemKey::InMenu);
    CariEkstre1 = framework::addMenuItem(*this, *PopupMenu1, u"Cari Ekstre"_s, u"CariEkstre1"_s, {},
                                         &Tfsorcbakiyelst::SpeedButton1Click, framework::ItemKey::InMenu);
    CariHareketler1 = framework::addMenuItem(*this, *PopupMenu1, u"Cari Hareketler"_s, u"CariHareketler1"_s, {},
                                             &Tfsorcbakiyelst::CariHareketler1Click, framework::ItemKey::InMenu);
    AyrntlTahsilatListesi1
        = framework::addMenuItem(*this, *PopupMenu1, u"Ayrıntılı Tahsilat Listesi"_s, u"AyrntlTahsilatListesi1"_s, {},
                                 &Tfsorcbakiyelst::AyrntlTahsilatListesi1Click, framework::ItemKey::InMenu);
    AyrntldemeListesi1
        = framework::addMenuItem(*this, *PopupMenu1, u"Ayrıntılı Ödeme Listesi"_s, u"AyrntldemeListesi1"_s, {},
                                 &Tfsorcbakiyelst::AyrntldemeListesi1Click, framework::ItemKey::InMenu);

    if (QTableView *view = grid().view(level())) {
        view->setItemDelegateForColumn(level().findColumn(u"TAHRENK"_s), new CategoryMarkDelegate(view));
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
    }
}

Tfsorcbakiyelst::~Tfsorcbakiyelst() = default;

BalanceList &Tfsorcbakiyelst::list() const
{
    return *m_list;
}

BalanceConditions Tfsorcbakiyelst::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    BalanceConditions c = takeBalanceConditions(page);
    c.dueFrom = page.date(u"aDateEdit3"_s);
    c.dueTo = page.date(u"aDateEdit4"_s);
    // One group: the range from it to it.
    c.groupFrom = page.text(u"edtGrupKod"_s);
    c.groupTo = c.groupFrom;
    c.region = page.text(u"edtBolgeKod"_s);
    return c;
}

BalanceOrder Tfsorcbakiyelst::order() const
{
    return conditionPage().index(u"ComboBox1"_s) == 1 ? BalanceOrder::Code : BalanceOrder::DebitBalance;
}

void Tfsorcbakiyelst::FormShow()
{
    ListReportWindow::FormShow();
    m_list->forgetChanges();
}

void Tfsorcbakiyelst::SorguAc()
{
    m_list->load(conditions(), order());
    lblKayitSay->setText(u"Kayıt Sayısı : %1"_s.arg(m_list->rows().recordCount()));
}

void Tfsorcbakiyelst::tbRapor1Click()
{
    framework::showReportPreview(
        balanceListPages(m_list->rows(), BalanceReportLayout::Portrait, session().DBConn.serverNow()),
        framework::PreviewMode::NonModal);
}

void Tfsorcbakiyelst::tbRapor2Click()
{
    framework::showReportPreview(
        balanceListPages(m_list->rows(), BalanceReportLayout::Landscape, session().DBConn.serverNow()),
        framework::PreviewMode::NonModal);
}

void Tfsorcbakiyelst::tbRapor4Click()
{
    session().registry().part<core::FormOpeners>().open(
        QStringLiteral("cari_tah_sor_normAc"),
        core::OpenerCall{.session = session(),
                         .csorgu = {},
                         .cActivePage = {},
                         .sender = this,
                         .extras = {{QStringLiteral("cKodu"), QString()}}});
}

void Tfsorcbakiyelst::tbKaydetClick()
{
    const QStringList changedElsewhere = m_list->save();
    if (!changedElsewhere.isEmpty())
        core::UyariGoster(QStringLiteral("Listelendikten sonra başka bir kullanıcının değiştirdiği kartlar "
                                         "kaydedilmedi: %1")
                              .arg(changedElsewhere.join(QStringLiteral(", "))));
}

bool Tfsorcbakiyelst::mayDropChanges()
{
    return !m_list->isChanged()
        || core::MesajGoster(messages::LeaveWithoutSaving, QStringLiteral("Dikkat"),
                             core::MesajTipi::EvetHayir)
               == core::mesajSonucu::Evet;
}

void Tfsorcbakiyelst::tbCikisClick()
{
    if (!mayDropChanges())
        return;
    m_list->forgetChanges();
    exitClick();
}

void Tfsorcbakiyelst::closeEvent(QCloseEvent *event)
{
    if (!mayDropChanges()) {
        event->ignore();
        return;
    }
    m_list->forgetChanges();
    QWidget::closeEvent(event);
}

QString Tfsorcbakiyelst::currentCode() const
{
    const platform::MemoryDataset &rows = m_list->rows();
    return rows.isEmpty() ? QString() : rows.fieldByName(QStringLiteral("KODU")).asString().trimmed();
}

void Tfsorcbakiyelst::openForAccount(const QString &opener, const QVariantHash &extras)
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    QVariantHash with = extras;
    with.insert(QStringLiteral("cKodu"), code);
    session().registry().part<core::FormOpeners>().open(
        opener, core::OpenerCall{.session = session(), .csorgu = {}, .cActivePage = {}, .sender = this, .extras = with});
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
    const QString ckp = m_list->rows().fieldByName(QStringLiteral("CKP")).asString().trimmed();
    session().registry().part<core::FormOpeners>().open(
        QStringLiteral("carikart2Ac"),
        core::OpenerCall{.session = session(),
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
    platform::MemoryDataset &rows = m_list->rows();
    if (rows.isEmpty())
        return;
    const QString current = rows.fieldByName(QStringLiteral("TAHACIKLAMA")).asString();
    QString note = current;
    framework::u4InputBox(QStringLiteral("Açıklama"), QStringLiteral("Tah.Açıklama"), note, framework::InputEditor::Memo);
    if (note != current)
        m_list->setNote(note);
}

void Tfsorcbakiyelst::KategoriUpd(const QString &cK)
{
    m_list->setCategory(cK);
}

void Tfsorcbakiyelst::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        framework::runControlEvent([this] { findNextMatch(); });
        return;
    }
    ListReportWindow::keyPressEvent(event);
}

Tfsorcbakiyelst *sorcbakiyelstAc(core::Session &session)
{
    auto *form = new Tfsorcbakiyelst(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::accounts
