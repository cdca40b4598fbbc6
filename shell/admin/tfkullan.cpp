/*
 * Edits one KULLAN record, a user or a group depending on cKultip, with six lists of what belongs
 * to it. MasterShow prepares the controls for the kind and the rights of the session, and
 * Detay_Refresh reloads the lists whenever the current record changes. The lists are read-only:
 * addClick and editClick open other cards for their rows. The typed password lives only in
 * edtPassword until dSetBeforePostCheck hashes it into the record, so loading, saving and
 * cancelling must each clear it.
 */
#include "shell/admin/tfkullan.h"

#include "shell/admin/tfkullanh.h"
#include "shell/admin/userrules.h"
#include "shell/shellmessages.h"
#include "shell/shellparameters.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/forms/cardopening.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "shell/login/userlockout.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <array>

using namespace Qt::StringLiterals;

namespace vexa::shell {

using platform::Dataset;
using platform::SqlCondition;
using State = platform::Dataset::State;

namespace {

const QString Kno = QStringLiteral("KNO");
const QString Module = QStringLiteral("M_TNM_KULLANICI");

/// What each page lists and how its rows are opened.
struct PageSpec
{
    const char *name;
    const char *caption;
    const char *grid;
    const char *addButton;
    // Null where the page has no such button; a double click on a row still reaches editClick.
    const char *editButton;
    const char *design;
    /// The statement of a user's rows; `:KODU` is the row's code.
    const char *sql;
    /// The column that, with KNO, addresses a row (REFNO alone for a mail account).
    const char *codeColumn;
};

constexpr int PageCount = 6;

// The order must match the values of UserCardPage, which index this array and Private::pages
// alike. A null statement leaves the choice to Detay_Refresh, because the group page reads
// differently for a user and for a group.
const std::array<PageSpec, PageCount> Pages = {{
    {"TabYetkiKod", "Yetki Kodları", "DBGrid3", "sbYetkiYeni", "sbYetkiAc", "L_KULLANH",
     "SELECT * FROM KULLANH WHERE KNO = :KODU ORDER BY YETKIKODU", "YETKIKODU"},
    {"tabKasaKod", "Yetki Verilen Kasalar", "DBGrid4", "sbKasaYeni", nullptr, "L_KULLANHK",
     "SELECT * FROM KULLANHK WHERE KNO = :KODU ORDER BY KASAKOD", "KASAKOD"},
    {"TabEMail", "E-Posta Hesapları", "DBGrid2", "sbYeni", "sbAc", "L_MAILACCOUNT",
     "SELECT * FROM MAILACCOUNT WHERE KNO = :KODU ORDER BY REFNO", "REFNO"},
    {"TabDepo", "Yetki Verilen Depolar", "DBGrid5", "sbDepoYeni", nullptr, "L_DEPO",
     "SELECT H.*, D.DEPOADI FROM KULLANHD H LEFT JOIN DEPO D ON D.DEPOKOD = H.DEPOKOD WHERE H.KNO = :KODU "
     "ORDER BY H.DEPOKOD",
     "DEPOKOD"},
    {"TabRaf", "Yetki Verilen Raflar", "DBGrid6", "sbRafYeni", nullptr, "L_STOKRAF",
     "SELECT H.*, R.RAFADI FROM KULLANHR H LEFT JOIN STOKRAF R ON R.RAFKODU = H.RAFKODU WHERE H.KNO = :KODU "
     "ORDER BY H.RAFKODU",
     "RAFKODU"},
    {"TabGrup", "Grupta Tanımlı Kullanıcılar", "DBGrid8", "sbKullanYeni", nullptr, "L_KULGRUP",
     nullptr, "GRUPKOD"},
}};

const PageSpec &specOf(UserCardPage page)
{
    return Pages[size_t(page)];
}

UserCodeKind codeListOf(UserCardPage page)
{
    // The default also catches the mail and group pages, but addClick and editClick deal with
    // those two before they ask for a code kind.
    switch (page) {
    case UserCardPage::KasaKod:
        return UserCodeKind::CashDesks;
    case UserCardPage::Depo:
        return UserCodeKind::Warehouses;
    case UserCardPage::Raf:
        return UserCodeKind::Shelves;
    default:
        return UserCodeKind::AuthorisationCodes;
    }
}

QToolButton *smallButton(core::Session &session, const char *name, const QString &hint, const QString &text, int glyph,
                         QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    // Shown when no icon set is installed.
    button->setText(text);
    button->setAutoRaise(true);
    button->setFixedSize(32, 26);
    framework::ResimAta(session, glyph, button);
    return button;
}

// Never returns: the exception leaves the calling check and so stops the post or the delete.
// Callers depend on that and go on without a return of their own.
void refuse(const QString &message)
{
    core::UyariGoster(message);
    throw platform::Abort();
}

} // namespace

struct Tfkullan::Private
{
    // Members are destroyed in reverse order, so the level goes before the list it was built on.
    // The grid and the buttons are plain pointers because their Qt parent owns them.
    struct Page
    {
        explicit Page(platform::Database &db)
            : list(db)
        {
        }
        platform::QueryDataset list;
        std::unique_ptr<framework::GridLevel> level;
        QWidget *widget = nullptr;
        framework::DataGrid *grid = nullptr;
        QToolButton *add = nullptr;
        QToolButton *edit = nullptr;
    };

    explicit Private(core::Session &session)
        : kullan(session.DBConn)
    {
        // A Page needs the database and has no default constructor, so the array holds pointers
        // that are filled here.
        for (int i = 0; i < PageCount; ++i)
            pages[size_t(i)] = std::make_unique<Page>(session.DBConn);
    }

    platform::QueryDataset kullan;
    std::array<std::unique_ptr<Page>, PageCount> pages;

    Page &page(UserCardPage p) { return *pages[size_t(p)]; }
};

Tfkullan::Tfkullan(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fkullan"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    // Not bound to a column, so neither the record nor the base card knows what is typed here; the
    // overrides below look after it. The position is provisional until MasterShow moves it.
    edtPassword = new QLineEdit(TabGiris1);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(15);
    edtPassword->setGeometry(130, 60, 120, 21);

    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TabSheet1->layout()->addWidget(PageControl2);
    // The cast is unchecked: the tab's layout must be a QBoxLayout. The stretch gives the lists
    // the height that the entry items leave over.
    static_cast<QBoxLayout *>(TabSheet1->layout())->setStretchFactor(PageControl2, 1);
    for (int i = 0; i < PageCount; ++i) {
        const PageSpec &spec = Pages[size_t(i)];
        // Copied into each click handler, which runs long after the loop has ended.
        const auto which = UserCardPage(i);
        Private::Page &p = d->page(which);
        p.widget = new QWidget(PageControl2);
        p.widget->setObjectName(QLatin1String(spec.name));
        auto *layout = new QHBoxLayout(p.widget);
        layout->setContentsMargins(2, 2, 2, 2);
        auto *buttons = new QVBoxLayout;
        layout->addLayout(buttons);
        p.add = smallButton(session, spec.addButton, QStringLiteral("Yeni"), QStringLiteral("Yeni"), 83, p.widget);
        buttons->addWidget(p.add);
        connect(p.add, &QToolButton::clicked, this, [this, which] { framework::runControlEvent([this, which] { addClick(which); }); });
        // p.edit stays null on the other pages, so code that touches it must know the page has
        // one.
        if (spec.editButton) {
            p.edit = smallButton(session, spec.editButton, QStringLiteral("Düzelt"), QStringLiteral("Aç"), 62, p.widget);
            buttons->addWidget(p.edit);
            connect(p.edit, &QToolButton::clicked, this,
                    [this, which] { framework::runControlEvent([this, which] { editClick(which); }); });
        }
        if (which == UserCardPage::Raf) {
            sbRafEkle = smallButton(session, "sbRafEkle", QStringLiteral("Tüm Rafları Ekle"), QStringLiteral("Tümü"), 84,
                                    p.widget);
            buttons->addWidget(sbRafEkle);
            connect(sbRafEkle, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { sbRafEkleClick(); }); });
        }
        buttons->addStretch(1);
        p.grid = new framework::DataGrid(p.widget);
        p.grid->setObjectName(QLatin1String(spec.grid));
        layout->addWidget(p.grid, 1);
        PageControl2->addTab(p.widget, QString::fromUtf8(spec.caption));
    }
    mKilitKaldir = ppMenu->addAction(QStringLiteral("Kullanıcı Kilidini Kaldır"));
    mKilitKaldir->setObjectName(QStringLiteral("mKilitKaldir"));
    framework::onTriggered(mKilitKaldir, this, &Tfkullan::mKilitKaldirClick);
    // Bound last: the table's notices reach the controls above.
    setTable(d->kullan, QStringLiteral("kullan"), QStringLiteral("dbo.KULLAN"));
    d->kullan.events().onNewRecord = [this](Dataset &) { kullanNewRecord(); };
}

// Without this call the grids would go only in the QWidget destructor, which runs after d and its
// lists are already gone.
Tfkullan::~Tfkullan()
{
    // The grids go before the levels and the lists they show.
    destroyPages();
}

platform::QueryDataset &Tfkullan::kullan() const
{
    return d->kullan;
}

platform::QueryDataset &Tfkullan::detail(UserCardPage page) const
{
    return d->page(page).list;
}

QWidget *Tfkullan::page(UserCardPage page) const
{
    return d->page(page).widget;
}

QToolButton *Tfkullan::addButton(UserCardPage page) const
{
    return d->page(page).add;
}

// May run again on the same form: the statement is set only while the table is closed, and a page
// that already has its level is skipped, so its double click is not connected twice.
void Tfkullan::MasterShow()
{
    core::Session &s = session();
    // Any kind other than "G" counts as a user, also an empty one; the other methods test it the
    // same way.
    const bool user = cKultip != QLatin1String("G");
    const bool administrator = core::isAdministrator(s);
    objkod = user ? QStringLiteral("0979") : QStringLiteral("0978");
    // Handed on to the cards that addClick and editClick open.
    cmodul = Module;
    // The table holds only the rows the list may show.
    if (!d->kullan.isActive())
        d->kullan.setSql(QStringLiteral("SELECT * FROM KULLAN") + csorgu.where(), csorgu.params());
    TForm1::MasterShow();

    for (int i = 0; i < PageCount; ++i) {
        Private::Page &p = *d->pages[size_t(i)];
        if (p.level)
            continue;
        p.level = std::make_unique<framework::GridLevel>(QLatin1String(Pages[size_t(i)].grid), p.list);
        framework::GridListeAyarla(s, p.level.get(), QLatin1String(Pages[size_t(i)].design));
        // Lists to read: rows change only through their editors.
        p.level->options() = framework::GridViewOptions{};
        p.grid->setLevel(p.level.get());
        // The view is asked for only after setLevel, and the result may be null.
        if (QTableView *view = p.grid->view(*p.level)) {
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            const auto which = UserCardPage(i);
            connect(view, &QAbstractItemView::doubleClicked, this,
                    [this, which] { framework::runControlEvent([this, which] { editClick(which); }); });
        }
    }

    // Others than the administrator can still open their own record, so the card stays usable and
    // only the parts that grant something are switched off. The mail page is missing from the loop
    // on purpose of its rule: addClick and editClick serve it before they ask for the
    // administrator.
    if (!administrator) {
        btnyeni->setVisible(false);
        btniptal->setVisible(false);
        for (UserCardPage p : {UserCardPage::YetkiKod, UserCardPage::KasaKod, UserCardPage::Depo, UserCardPage::Raf,
                               UserCardPage::Grup})
            d->page(p).add->setEnabled(false);
        // Of the pages in the loop above, this is the only one with an edit button.
        d->page(UserCardPage::YetkiKod).edit->setEnabled(false);
        // Adding all shelves has a right of its own; sbRafEkleClick later reads it back from the
        // button's enabled state.
        sbRafEkle->setEnabled(core::IslemYetkisi(s, Module, QStringLiteral("Z05_RAF"), core::Notify::Silent));
        for (const char *column : {"GRUPKOD", "AKTIF"}) {
            // The item is looked up by column name and may be absent from the screen, hence the
            // test.
            if (QWidget *item = framework::EkranItemBul(*TabGiris1, QLatin1String(column)))
                item->setEnabled(false);
        }
    }

    mKilitKaldir->setVisible(user && administrator);
    edtPassword->setVisible(user);
    if (user) {
        if (QWidget *name = framework::EkranItemBul(*TabGiris1, QStringLiteral("ADI"))) {
            // Placed 22 pixels under the name wherever the screen puts it, and next to it in the
            // tab order. Without a name item it keeps the constructor's position.
            edtPassword->move(name->x(), name->y() + 22);
            QWidget::setTabOrder(name, edtPassword);
        }
        edtPassword->clear();
    }
    // A group shows only its members' page, a user all six.
    for (int i = 0; i < PageCount; ++i)
        PageControl2->setTabVisible(i, user || UserCardPage(i) == UserCardPage::Grup);
    // The items keep their place; the lists take the height under them.
    PageGiris->setFixedHeight(framework::LabelMaxTop(*TabGiris1) + 60);
    resize(820, 600);

    // With the list tab visible, loading is left to TabSheet1Show, which refreshes when the entry
    // tab comes up.
    if (!listTabVisible())
        Detay_Refresh();
}

void Tfkullan::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    PageControl2->setCurrentWidget(page(cKultip == QLatin1String("G") ? UserCardPage::Grup : UserCardPage::YetkiKod));
    // A new record already had its lists refreshed by kullanNewRecord.
    if (d->kullan.state() != State::Insert)
        Detay_Refresh();
}

void Tfkullan::loadEntryRecord()
{
    // Cleared before the record changes, so that a password typed for one user cannot be saved
    // with the next.
    edtPassword->clear();
    TForm1::loadEntryRecord();
}

void Tfkullan::Detay_Refresh()
{
    // Without a current record the lists are still reopened, with an empty code, so that they do
    // not go on showing the previous record's rows.
    const bool current = d->kullan.isActive() && !d->kullan.isEmpty();
    const QString code = current ? d->kullan.fieldByName(Kno).asString() : QString();
    const bool group = cKultip == QLatin1String("G");
    for (int i = 0; i < PageCount; ++i) {
        const auto which = UserCardPage(i);
        // The mail accounts have their own routine, called at the end, so that they can also be
        // reloaded alone.
        if (which == UserCardPage::EMail)
            continue;
        platform::QueryDataset &list = d->page(which).list;
        list.close();
        const char *sql = Pages[size_t(i)].sql;
        // The same table is read from either side: for group "G1" it gives the members by KNO, for
        // user "12" the groups by GRUPKOD.
        const QString statement = sql ? QLatin1String(sql)
                                      : group ? QStringLiteral("SELECT * FROM KULGRUP WHERE GRUPKOD = :KODU ORDER BY KNO")
                                              : QStringLiteral("SELECT * FROM KULGRUP WHERE KNO = :KODU ORDER BY GRUPKOD");
        list.setSql(statement, {{QStringLiteral("KODU"), code}});
        framework::openListQuery(list);
    }
    MailAccountRefresh();
}

void Tfkullan::MailAccountRefresh()
{
    platform::QueryDataset &list = d->page(UserCardPage::EMail).list;
    // Closed before the statement is replaced, in the same order as in Detay_Refresh.
    list.close();
    const QString code = d->kullan.isActive() && !d->kullan.isEmpty() ? d->kullan.fieldByName(Kno).asString() : QString();
    list.setSql(QLatin1String(specOf(UserCardPage::EMail).sql), {{QStringLiteral("KODU"), code}});
    framework::openListQuery(list);
}

// Fills in the defaults of a new record. KULTIP and KULTIPD follow the card's kind: a user gets
// "K" and "E", a group "G" and "H". The rights matrix lists only active records with KULTIPD "E",
// so a new user appears there by default and a group does not.
void Tfkullan::kullanNewRecord()
{
    const bool user = cKultip != QLatin1String("G");
    const auto set = [this](const char *column, const QVariant &value) {
        d->kullan.fieldByName(QLatin1String(column)).setValue(value);
    };
    set("AKTIF", QStringLiteral("E"));
    set("KULTIP", user ? QStringLiteral("K") : QStringLiteral("G"));
    set("KULTIPD", user ? QStringLiteral("E") : QStringLiteral("H"));
    set("KULTIPW", QStringLiteral("H"));
    set("KULTIPM", QStringLiteral("H"));
    set("GRUPKOD", QString());
    set("GRUPKODWEB", QStringLiteral("PERSONEL"));
    set("SIFREDEGTAR", platform::civilDateTime(session().Bugun));
    edtPassword->clear();
    // Takes the previously shown record's rows out of the lists.
    Detay_Refresh();
}

void Tfkullan::addClick(UserCardPage which)
{
    const Dataset &row = d->kullan;
    // A record still being inserted is not stored yet, so nothing can be attached to it. Only the
    // mail page may go on without any record, and then passes an empty user code.
    if (!row.isActive() || row.state() == State::Insert || (row.isEmpty() && which != UserCardPage::EMail))
        return;
    const QString code = row.isEmpty() ? QString() : row.fieldByName(Kno).asString();
    core::Session &s = session();
    if (which == UserCardPage::EMail) {
        const core::OpenerCall call{.session = s,
                                    .lsorgu = false,
                                    .lyeni = true,
                                    .csorgu = {},
                                    .cActivePage = QStringLiteral("1"),
                                    .sender = this,
                                    .extras = {{QStringLiteral("FcUser"), code}, {QStringLiteral("cModul"), cmodul}}};
        s.registry().part<core::FormOpeners>().open(QStringLiteral("mailaccountAc"), call);
        return;
    }
    // Only the administrator adds to a list, and never to its own.
    if (!core::isAdministrator(s) || code == core::AdministratorUser)
        return;
    const QString one = QStringLiteral("1");
    if (which == UserCardPage::Grup) {
        // The card's own code fills one half of the membership and the other stays open: a group
        // passes itself as cGrupKod, a user as cKno.
        const bool group = cKultip == QLatin1String("G");
        kullan_grupAc(s, {.lyeni = true,
                          .cActivePage = one,
                          .cKno = group ? QString() : code,
                          .cGrupKod = group ? code : QString(),
                          .cmodul = cmodul,
                          .sender = this});
        return;
    }
    kullanhAc(s, codeListOf(which), {.lyeni = true, .cActivePage = one, .cUser = code, .cmodul = cmodul, .sender = this});
}

void Tfkullan::editClick(UserCardPage which)
{
    const Dataset &row = d->kullan;
    const platform::QueryDataset &list = d->page(which).list;
    // Reached by the button and by a double click alike, so an empty list must be caught here.
    if (!row.isActive() || row.state() == State::Insert || !list.isActive() || list.isEmpty())
        return;
    core::Session &s = session();
    const QString one = QStringLiteral("1");
    const QString codeColumn = QLatin1String(specOf(which).codeColumn);
    if (which == UserCardPage::EMail) {
        const core::OpenerCall call{.session = s,
                                    .lsorgu = false,
                                    .lyeni = false,
                                    .csorgu = SqlCondition::equals(codeColumn, list.fieldByName(codeColumn).value()),
                                    .cActivePage = one,
                                    .sender = this,
                                    .extras = {{QStringLiteral("FcUser"), row.fieldByName(Kno).asString()},
                                               {QStringLiteral("cModul"), cmodul}}};
        s.registry().part<core::FormOpeners>().open(QStringLiteral("mailaccountAc"), call);
        return;
    }
    // Mail accounts have returned above, so this covers the other pages. The disabled button alone
    // would not do, because a double click comes here as well.
    if (!core::isAdministrator(s))
        return;
    // Taken from the list row, not from the card: on a group's card the row's KNO is the member,
    // while the card's is the group.
    const QString kno = list.fieldByName(Kno).asString();
    const QString code = list.fieldByName(codeColumn).asString();
    if (which != UserCardPage::Grup && code.isEmpty())
        return;
    // Both columns are needed, since a code such as a warehouse can be listed for several users.
    const SqlCondition only = SqlCondition::equals(Kno, kno) && SqlCondition::equals(codeColumn, code);
    if (which == UserCardPage::Grup)
        kullan_grupAc(s, {.csorgu = only, .cActivePage = one, .cKno = kno, .cGrupKod = code, .cmodul = cmodul, .sender = this});
    else
        kullanhAc(s, codeListOf(which), {.csorgu = only, .cActivePage = one, .cUser = kno, .cmodul = cmodul, .sender = this});
}

void Tfkullan::sbRafEkleClick()
{
    const Dataset &row = d->kullan;
    // The enabled state carries the right that MasterShow checked, so a direct call is bound by it
    // too.
    if (!row.isActive() || row.isEmpty() || row.state() == State::Insert || !sbRafEkle->isEnabled())
        return;
    // Any answer other than yes leaves everything as it was.
    if (core::MesajGoster(QStringLiteral("Tüm raf kodları eklenecek. Devam edecekmisiniz?"), QStringLiteral("Dikkat"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    grantAllShelves(d->kullan.database(), row.fieldByName(Kno).asString());
    core::UyariGoster(messages::Done);
    // The shelves were added behind the open list, which shows them only after a reload.
    Detay_Refresh();
}

void Tfkullan::mKilitKaldirClick()
{
    const Dataset &row = d->kullan;
    // Repeats the conditions under which MasterShow shows the menu item and adds that the record
    // must be stored, as the lockout is looked up by its code.
    if (!core::isAdministrator(session()) || !row.isActive() || row.isEmpty() || row.state() == State::Insert)
        return;
    core::UyariGoster(UserLockout::lift(d->kullan.database(), row.fieldByName(Kno).asString())
                          ? messages::UserUnlocked
                          : messages::UserNotLocked);
}

void Tfkullan::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    // The edit is unbound and would otherwise accept typing while the record is only being viewed,
    // where nothing would save it.
    edtPassword->setReadOnly(!d->kullan.isEditing());
}

// Decides whether the record may be saved: first the right to change it, then the user code, then
// the password. Each refusal throws, so the hash is put into the record only after all checks have
// passed.
void Tfkullan::dSetBeforePostCheck()
{
    TForm1::dSetBeforePostCheck();
    core::Session &s = session();
    Dataset &row = d->kullan;
    const platform::Field &kno = row.fieldByName(Kno);
    if (!core::isAdministrator(s)) {
        const QString stored = kno.oldValue().toString();
        // Compares the stored code as well as the new one. User "12" may save the record "12", but
        // not change its code to "13", nor insert a record; onlyOwnColumnsChanged then has to
        // agree to the other changes.
        const bool own = row.state() == State::Edit && stored == s.KullaniciKodu && kno.asString() == stored;
        if (!own || !onlyOwnColumnsChanged(d->kullan.database(), stored, row))
            refuse(QStringLiteral("Bu bölüm için yetkiniz yok"));
    }
    if (const std::optional<QString> refusal = userCodeRefusal(kno.asString()))
        refuse(*refusal);
    const QString kind = row.fieldByName(QStringLiteral("KULTIP")).asString();
    // An empty KULTIP falls back to the card's kind. Groups stop here, before the password is
    // looked at.
    if ((kind.isEmpty() ? cKultip : kind) == QLatin1String("G"))
        return;
    const QString password = edtPassword->text();
    if (password.isEmpty()) {
        // An existing user keeps the stored password.
        if (row.state() == State::Insert)
            refuse(messages::PasswordMissing);
        return;
    }
    // Has to look at the typed text, because the hash no longer shows what it was made from. The
    // rules apply only while the parameter is on.
    if (parameters::PasswordRules.read(s))
        if (const std::optional<QString> refusal = strictPasswordRefusal(password))
            refuse(*refusal);
    // Set before the post, so hash and change date are stored together with the rest of the
    // record. Both stay untouched when no password was typed.
    row.fieldByName(QStringLiteral("SIFRE")).setValue(core::hashPassword(password, passwordCost));
    row.fieldByName(QStringLiteral("SIFREDEGTAR")).setValue(platform::civilDateTime(s.Bugun));
}

void Tfkullan::recordSaved()
{
    TForm1::recordSaved();
    // Left in place, the text would be hashed and stored again with the next change of this
    // record.
    edtPassword->clear();
}

bool Tfkullan::hasChanges() const
{
    // The base card cannot see the unbound password, so a change of the password alone would
    // otherwise count as no change.
    return TForm1::hasChanges() || (d->kullan.isEditing() && !edtPassword->text().isEmpty());
}

void Tfkullan::dSetBeforeDeleteCheck()
{
    TForm1::dSetBeforeDeleteCheck();
    const QString code = d->kullan.fieldByName(Kno).asString();
    // Voucher lines of the user only lead to a question, and answering yes lets the delete go on.
    const int lines = d->kullan.database().scalar(QStringLiteral("SELECT COUNT(*) FROM MHFISH WHERE KNO = :KNO"),
                                                  {{Kno, code}}).toInt();
    if (lines > 0
        && core::MesajGoster(messages::VoucherDetailHoldsUser,
                             QStringLiteral("Dikkat"), core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        throw platform::Abort();
    // Holds whatever was answered above: the administrator's record is never deleted from here.
    if (code == core::AdministratorUser)
        refuse(QStringLiteral("Yönetici kullanıcı (99) silinemez"));
}

// Runs while the record is still current, since its code and kind say which dependent rows go. An
// empty kind falls back to the card's, as in dSetBeforePostCheck.
void Tfkullan::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    const QString kind = d->kullan.fieldByName(QStringLiteral("KULTIP")).asString();
    deleteUserRows(d->kullan.database(), d->kullan.fieldByName(Kno).asString(),
                   (kind.isEmpty() ? cKultip : kind) == QLatin1String("G"));
}

void Tfkullan::dSetAfterCancel()
{
    TForm1::dSetAfterCancel();
    edtPassword->clear();
    // After a cancelled insert the lists still belong to the abandoned record and are read again
    // for the one now current. A form that is closing skips these queries.
    if (!lClosing)
        Detay_Refresh();
}

UserCardOpening UserCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(UserCardOpening{.cKultip = a.text(u"cKultip"_s)});
}

// The administrator gets all records of the requested kind. Everyone else gets only the own
// record, whatever kind was asked for, and that condition is what keeps the other users out of the
// card.
Tfkullan *kullanAc(core::Session &session, const UserCardOpening &opening)
{
    const QString &cKultip = opening.cKultip;
    const bool administrator = core::isAdministrator(session);
    const SqlCondition fixed = administrator ? SqlCondition::equals(QStringLiteral("KULTIP"), cKultip)
                                             : SqlCondition::equals(Kno, session.KullaniciKodu);
    // The kind is handed over through the callback, because MasterShow and the handlers read it
    // from the form.
    return framework::openCard<Tfkullan>(session, QStringLiteral("KULLAN"), QStringLiteral("Kullanıcı Bilgileri"), true,
                                         false, fixed, [&](Tfkullan &form) { form.cKultip = cKultip; });
}

} // namespace vexa::shell
