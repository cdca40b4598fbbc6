/*
 * Shows the company record in a window with two tabs, one for its fields and one for its logo. The
 * controls are bound to the dataset inside CompanyRecord, and buttons and menu items call that
 * record rather than touching the data themselves. Changes of state come back through a
 * subscription to the dataset, which is what enables or disables the buttons. Closing the window
 * first settles unsaved changes, then closes the record.
 */
#include "shell/firm/tffirma.h"

#include "core/messages/messageservice.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/menuitems.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/dbimage.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "shell/firm/companyrecord.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::shell {

struct Tffirma::Private
{
    explicit Private(core::Session &session)
        : record(session)
    {
    }

    // Declared before `notices` and therefore destroyed after it: the subscription ends while the
    // dataset it listens to still exists.
    CompanyRecord record;
    platform::Dataset::Subscription notices;
    // The state the buttons were last set for, kept to tell a real change from a repeated notice.
    platform::Dataset::State lastState = platform::Dataset::State::Inactive;
};

namespace {

/// Runs a handler the way every control event runs.
template<typename Handler>
void connectHandler(QAction *action, Tffirma *form, Handler handler)
{
    // `form` is also the context object, so Qt drops the connection when the form is destroyed and
    // the captured pointer is not used afterwards.
    QObject::connect(action, &QAction::triggered, form, [form, handler] {
        framework::runControlEvent([form, handler] { (form->*handler)(); });
    });
}

} // namespace

Tffirma::Tffirma(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("ffirma"));
    setWindowTitle(QStringLiteral("Firma Bilgileri"));
    resize(560, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const auto addButton = [this, &session](const char *name, const QString &caption, int image) {
        return framework::addFormButton(ToolBar1, session, name, caption, image, QSize(60, 52));
    };
    btnedit = addButton("btnedit", QStringLiteral("Dü&zelt"), 2);
    btnpost = addButton("btnpost", QStringLiteral("&Kaydet"), 3);
    btncancel = addButton("btncancel", QStringLiteral("&Vazgeç"), 4);
    btnCikis = addButton("btnCikis", QStringLiteral("Çıkış"), 5);
    connectHandler(btnedit, this, &Tffirma::btneditClick);
    connectHandler(btnpost, this, &Tffirma::btnpostClick);
    connectHandler(btncancel, this, &Tffirma::btncancelClick);
    connectHandler(btnCikis, this, &Tffirma::btnCikisClick);
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // The controls are bound here, before FormShow opens the record, so building them relies only
    // on the fields' names, types and labels and not on a loaded row.
    platform::QueryDataset &servis = d->record.servis();
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *fields = new QFormLayout(TabSheet1);
    fields->setContentsMargins(12, 12, 12, 12);
    for (const QString &column : CompanyRecord::firmColumns()) {
        const platform::Field &field = servis.fieldByName(column);
        // Blob columns get no row among the fields; the logo, FIRLOGO, has an image control on the
        // second tab.
        if (field.type() == platform::FieldType::Blob)
            continue;
        // The address is a memo in the window, whatever its column's type.
        QWidget *control = column == QLatin1String("FIRADRES1")
                               ? factory.create(framework::ControlKind::Memo, &servis, column, TabSheet1)
                               : factory.createFor(servis, column, TabSheet1);
        control->setObjectName(column);
        if (column == QLatin1String("FIRADRES1"))
            control->setFixedHeight(60);
        // Marks the firm's name as required on the control's link to the dataset; the other
        // columns keep what the factory gave them.
        if (column == QLatin1String("FIRMAADI"))
            framework::EditorFactory::dataControl(control)->link().setRequired(true);
        fields->addRow(field.label(), control);
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("Firma Bilgileri"));

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *logoLayout = new QVBoxLayout(TabSheet2);
    // The cast is unchecked: it relies on the factory making a DbImage for ControlKind::Image.
    DBImage1 = static_cast<framework::DbImage *>(
        factory.create(framework::ControlKind::Image, &servis, QStringLiteral("FIRLOGO"), TabSheet2));
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    // Lets the image take the keyboard focus by click and by Tab, so that it can be the target of
    // the cut, copy, paste and delete keys.
    DBImage1->setFocusPolicy(Qt::StrongFocus);
    // With this policy Qt builds the right-click menu from the widget's own actions, so the items
    // must be added to the image too and not just to PopupMenu1.
    DBImage1->setContextMenuPolicy(Qt::ActionsContextMenu);
    logoLayout->addWidget(DBImage1, 1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Firma Logosu"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Kes1 = framework::addMenuItem(*DBImage1, *PopupMenu1, QStringLiteral("Kes"), u"Kes1"_s, QKeySequence::Cut,
                                  [this] { Kes1Click(); });
    Kopyala1 = framework::addMenuItem(*DBImage1, *PopupMenu1, QStringLiteral("Kopyala"), u"Kopyala1"_s,
                                      QKeySequence::Copy, [this] { Kopyala1Click(); });
    Yaptr1 = framework::addMenuItem(*DBImage1, *PopupMenu1, QStringLiteral("Yapıştır"), u"Yaptr1"_s,
                                    QKeySequence::Paste, [this] { Yaptr1Click(); });
    emizle1 = framework::addMenuItem(*DBImage1, *PopupMenu1, QStringLiteral("Temizle"), u"emizle1"_s,
                                     QKeySequence(Qt::Key_Delete), [this] { emizle1Click(); });

    d->notices = servis.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // Other kinds of notice are passed over, and so are notices that leave the state as it
        // was: the buttons depend on nothing else.
        if ((change.kind == Kind::StateChanged || change.kind == Kind::Reset)
            && d->record.servis().state() != d->lastState) {
            d->lastState = d->record.servis().state();
            dSourceStateChange();
        }
    });
    // The subscription reports changes only, so the buttons are set once here for the state the
    // dataset starts in.
    dSourceStateChange();
}

// Members are destroyed before the base class deletes the child widgets, so without this delete
// the bound controls would outlive `d` and its dataset. The tab sheets and the image go with
// PageControl1, which also takes itself off the form's list of children, so it is not deleted
// twice.
Tffirma::~Tffirma()
{
    // The controls go before the row they show.
    delete PageControl1;
}

CompanyRecord &Tffirma::record() const
{
    return d->record;
}

void Tffirma::FormShow()
{
    TfBaseForm::FormShow();
    PageControl1->setCurrentWidget(TabSheet1);
    // Opened only when inactive, so showing the window again does not reopen a record that is
    // being edited.
    if (!d->record.servis().isActive())
        framework::runControlEvent([this] { d->record.open(); });
}

void Tffirma::dSourceStateChange()
{
    const bool editing = d->record.servis().isEditing();
    btnpost->setEnabled(editing);
    btncancel->setEnabled(editing);
    btnedit->setEnabled(!editing);
}

void Tffirma::btneditClick()
{
    // The buttons are not touched here or in the save and cancel handlers; they follow through the
    // dataset's notice.
    d->record.edit();
}

void Tffirma::btnpostClick()
{
    d->record.save();
}

void Tffirma::btncancelClick()
{
    d->record.cancel();
}

void Tffirma::btnCikisClick()
{
    close();
}

void Tffirma::Kopyala1Click()
{
    const QImage logo = d->record.logo();
    // Without a logo the clipboard keeps what it holds.
    if (!logo.isNull())
        QGuiApplication::clipboard()->setImage(logo);
}

void Tffirma::Kes1Click()
{
    const QImage logo = d->record.logo();
    if (logo.isNull())
        return;
    // Editing starts before the clipboard is written: if it throws, both clipboard and logo stay
    // as they were. The logo is cleared last, when its copy is already on the clipboard.
    d->record.edit();
    QGuiApplication::clipboard()->setImage(logo);
    d->record.clearLogo();
}

void Tffirma::Yaptr1Click()
{
    const QImage picture = QGuiApplication::clipboard()->image();
    // A clipboard holding no picture, text for example, gives a null image and leaves the logo
    // alone.
    if (!picture.isNull())
        d->record.setLogo(picture);
}

void Tffirma::emizle1Click()
{
    d->record.clearLogo();
}

// Without changes, or after the answer Hayir, the record is closed unsaved. Evet saves first, and
// an exception from the save leaves before the record is closed.
void Tffirma::FormClose(QCloseEvent &event)
{
    if (d->record.hasChanges()) {
        const int answer = core::MesajGoster(QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"),
                                             QStringLiteral("Uyarı"), core::MesajTipi::EvetHayirIptal);
        if (answer == core::mesajSonucu::Evet) {
            // A save that is refused keeps the window open.
            event.ignore();
            d->record.save();
            // Takes back the ignore() above, now that the save has returned.
            event.accept();
        } else if (answer != core::mesajSonucu::Hayir) {
            // Catches Iptal and any answer other than Evet and Hayir, so an unexpected one keeps
            // the window and its changes. The throw skips the closing steps below.
            event.ignore();
            throw platform::Abort();
        }
    }
    d->record.close();
    // Set only once the close goes ahead; Qt tests the attribute after the close event has been
    // handled, so a close that was called off does not delete the form.
    setAttribute(Qt::WA_DeleteOnClose);
}

void Tffirma::closeEvent(QCloseEvent *event)
{
    // The result travels in the event itself: Qt closes the window unless FormClose left it
    // ignored.
    framework::runControlEvent([this, event] { FormClose(*event); });
}

void Tffirma::keyPressEvent(QKeyEvent *event)
{
    // Plain Escape takes the same way as the exit button, including the question about unsaved
    // changes; with a modifier key held it goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCikisClick();
        return;
    }
    TfBaseForm::keyPressEvent(event);
}

} // namespace vexa::shell
