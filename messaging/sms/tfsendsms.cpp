/*
 * Drives the window that collects an account, a text and recipients and sends the message, on the
 * user's click or at once without being shown. sendsmsAc creates the form, fills its fields and
 * rows, then calls MasterShow, which builds the gateway and service, picks the first account and,
 * for a silent call, starts the send. A changed account reloads the login and asks for the credit.
 * Sending copies the rows into one request for SmsService, which reports back through a progress
 * observer. The handlers share the template text, login and rows through the private data.
 */
#include "messaging/sms/tfsendsms.h"

#include "framework/frameworkparameters.h"
#include "framework/widgets/actiontrigger.h"
#include "messaging/mailrequest.h"
#include "messaging/messagingmessages.h"
#include "messaging/messagingparameters.h"
#include "messaging/sms/personnelcontacts.h"
#include "messaging/sms/smsaccount.h"
#include "messaging/sms/smscontacts.h"
#include "messaging/sms/smsgateway.h"
#include "messaging/sms/smsgatewayof.h"
#include "messaging/sms/smsnumbers.h"
#include "messaging/sms/smsreadytexts.h"
#include "messaging/sms/smsservice.h"
#include "messaging/sms/smstemplate.h"
#include "messaging/sms/smsunits.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "shell/login/textlines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::messaging {

namespace {

const QString Caption = QStringLiteral("Uyarı");

/// What a send tells the window: the progress dialog's position and its
/// cancel button, the credit of every request.
class ProgressObserver final : public SmsSendObserver
{
public:
    ProgressObserver(QProgressDialog &dialog, std::function<void(const SmsCredit &)> credit)
        : m_dialog(dialog)
        , m_credit(std::move(credit))
    {
    }

    // The cancel state is read twice: first for a click taken in since the last row, such as
    // during a message box, and again after the events below have been handled.
    bool rowStarts(int position, int count) override
    {
        if (m_dialog.wasCanceled())
            return false;
        m_dialog.setValue(position);
        m_dialog.setLabelText(QStringLiteral("Lütfen bekleyiniz... (%1/%2)").arg(position).arg(count));
        // The send runs inside the click handler, so without this the dialog would neither repaint
        // nor receive a click on its cancel button.
        QApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

    void creditChecked(const SmsCredit &credit) override { m_credit(credit); }

private:
    // Held by reference, so the dialog must outlive the observer; both live for one send in
    // tbGonderClick.
    QProgressDialog &m_dialog;
    std::function<void(const SmsCredit &)> m_credit;
};

QToolButton *sideButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setText(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumWidth(120);
    return button;
}

/// A lookup list on `key` of `table`, ordered by it.
framework::LookupResult chooseFrom(core::Session &session, const QString &table, const QString &key,
                                   const QString &searchText = QString(), const QString &filter = QString())
{
    framework::LookupRequest request;
    request.table = table;
    request.filter = filter;
    request.order = key;
    // The callers in this form read the chosen key as value(0), whichever column they ask for
    // here.
    request.keyField = key;
    request.searchText = searchText;
    return framework::ListedenSec(session, request);
}

} // namespace

struct Tfsendsms::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , level(QStringLiteral("cxGrid1DBTableView1"), recipients)
    {
        recipients.addField(QStringLiteral("MUSKOD"), platform::FieldType::Text, 20);
        recipients.addField(QStringLiteral("RECIPIENTNAME"), platform::FieldType::Text, 100);
        recipients.addField(QStringLiteral("CEPTEL"), platform::FieldType::Text, 30);
        // Not shown as a grid column. A row typed by the user leaves it empty and so reads as
        // Unknown, which gets neither a merge nor an activity.
        recipients.addField(QStringLiteral("KARTTIP"), platform::FieldType::Text, 1);
        recipients.open();
    }

    core::Session &session;
    // Must stay declared before level, which is constructed over it; members are built in this
    // order and destroyed in reverse.
    platform::MemoryDataset recipients;
    framework::GridLevel level;
    /// SMSSERVERTIP.
    parameters::SmsServer cSMSServerTip = parameters::SmsServer::None;
    /// The account on screen and its login (none while it has none).
    QString cAccount;
    // Empty whenever the account on screen has no usable login; both the credit check and the send
    // test it first.
    std::optional<SmsCredentials> credentials;
    // Owns what service points to. Declared before it, the gateway is destroyed after the service.
    std::unique_ptr<SmsGateway> gateway;
    std::unique_ptr<SmsService> service;
    /// The template file's text, kept apart from what the text field shows.
    QString templateText;
    // Messages per recipient for the text on screen, set by edtMsgChange and used by recountTotal.
    int nMsgAdet = 1;
    // Rows handled before the user stopped the last send, or -1 when it was not stopped.
    int FCancelPosition = -1;
    std::unique_ptr<QProgressDialog> progress;
};

// Builds the widgets and connects the handlers. Gateway, account and credit are left to
// MasterShow, because the opener still has to set the fields they depend on.
Tfsendsms::Tfsendsms(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fsendsms"));
    setWindowTitle(QStringLiteral("SMS Gönder"));
    // Closing the window deletes the form, so a pointer kept by a caller ends there.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbGonder = framework::addFormButton(ToolBar1, session, "tbGonder", QStringLiteral("Sms Gönder"), 39, button);
    ToolBar1->addSeparator();
    ToolButton4 = framework::addFormButton(ToolBar1, session, "ToolButton4", QStringLiteral("Çıkış"), 0, button);
    layout->addWidget(ToolBar1);

    framework::onTriggered(tbGonder, this, &Tfsendsms::tbGonderClick);
    framework::onTriggered(ToolButton4, this, &Tfsendsms::ToolButton4Click);

    auto *head = new QGridLayout;
    head->setContentsMargins(8, 8, 8, 0);
    Edit1 = new framework::TaComboEdit(session, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setXlTable(QStringLiteral("SMS"));
    Edit1->setXlKey(QStringLiteral("SMSACCOUNT"));
    Edit1->setXlOrder(QStringLiteral("SMSACCOUNT"));
    Edit1->setOnButtonClick([this] {
        // Text set by code does not make a line edit emit editingFinished, so the change is looked
        // for by hand after the lookup.
        Edit1->lookupButtonClick();
        if (Edit1->text() != d->cAccount)
            Edit1Change();
    });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        framework::runControlEvent([this] {
            // editingFinished comes on Enter and again when the focus leaves. Comparing with the
            // account already loaded keeps an unchanged name from asking the gateway for its
            // credit again.
            if (Edit1->text() != d->cAccount)
                Edit1Change();
        });
    });
    lblOriginator = new QLabel(this);
    lblOriginator->setObjectName(QStringLiteral("lblOriginator"));
    lblKimlik = new QLabel(this);
    lblKimlik->setObjectName(QStringLiteral("lblKimlik"));
    lblKimlik->setVisible(false);
    edtKredi = new QLineEdit(this);
    edtKredi->setObjectName(QStringLiteral("edtKredi"));
    edtKredi->setReadOnly(true);
    edtAktivite = new framework::TaComboEdit(session, this);
    edtAktivite->setObjectName(QStringLiteral("edtAktivite"));
    edtAktivite->setXlTable(QStringLiteral("OKOD"));
    edtAktivite->setXlFilter(QStringLiteral("FALAN='AKTIVITE'"));
    edtAktivite->setXlKey(QStringLiteral("OKOD"));
    edtAktivite->setXlOrder(QStringLiteral("OKOD"));
    chkIleriTarih = new QCheckBox(QStringLiteral("İleri tarihte"), this);
    chkIleriTarih->setObjectName(QStringLiteral("chkIleriTarih"));
    dtTarih = new QDateEdit(this);
    dtTarih->setObjectName(QStringLiteral("dtTarih"));
    dtTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtTarih->setCalendarPopup(true);
    dtSaat = new QTimeEdit(this);
    dtSaat->setObjectName(QStringLiteral("dtSaat"));
    dtSaat->setDisplayFormat(QStringLiteral("HH:mm"));
    edtSablon = new framework::TaComboEdit(session, this);
    edtSablon->setObjectName(QStringLiteral("edtSablon"));
    // The file name enters through the dialog, so the field and the stored template text change
    // together.
    edtSablon->setReadOnly(true);
    edtSablon->setOnButtonClick([this] {
        const QString file = framework::dialogService().openFileName(
            {QStringLiteral("Şablon Dosyası"),
             framework::parameters::TemplateFolder.read(d->session),
             QStringLiteral("txt (*.txt)")});
        if (!file.isEmpty())
            edtSablonAfterDialog(file);
    });
    Button1 = new QToolButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("İncele"));
    framework::connectHandler(Button1, &QToolButton::clicked, this, &Tfsendsms::Button1Click);
    auto *clearTemplate = new QToolButton(this);
    clearTemplate->setObjectName(QStringLiteral("btnSablonTemizle"));
    clearTemplate->setText(QStringLiteral("Temizle"));
    connect(clearTemplate, &QToolButton::clicked, this, [this] {
        framework::runControlEvent([this] {
            edtSablon->clear();
            // Called by hand, as no signal of edtSablon is connected to it.
            edtSablonChange();
        });
    });

    head->addWidget(new QLabel(QStringLiteral("SMS Hesabı"), this), 0, 0);
    head->addWidget(Edit1, 0, 1);
    head->addWidget(lblOriginator, 0, 2, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Kalan Kredi"), this), 0, 4);
    head->addWidget(edtKredi, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("Aktivite"), this), 1, 0);
    head->addWidget(edtAktivite, 1, 1);
    head->addWidget(lblKimlik, 1, 2, 1, 4);
    head->addWidget(chkIleriTarih, 2, 0);
    head->addWidget(dtTarih, 2, 1);
    head->addWidget(dtSaat, 2, 2);
    head->addWidget(new QLabel(QStringLiteral("Şablon"), this), 3, 0);
    head->addWidget(edtSablon, 3, 1, 1, 3);
    head->addWidget(clearTemplate, 3, 4);
    head->addWidget(Button1, 3, 5);
    head->setColumnStretch(3, 1);
    layout->addLayout(head);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(8, 4, 8, 0);
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    middle->addWidget(cxGrid1, 1);
    auto *side = new QVBoxLayout;
    sbSil = sideButton(this, "sbSil", QStringLiteral("Satır iptal"));
    sbKartEkle = sideButton(this, "sbKartEkle", QStringLiteral("Müşteri Ekle"));
    sbPersEkle = sideButton(this, "sbPersEkle", QStringLiteral("Personel Ekle"));
    framework::connectHandler(sbSil, &QToolButton::clicked, this, &Tfsendsms::sbSilClick);
    framework::connectHandler(sbKartEkle, &QToolButton::clicked, this, &Tfsendsms::sbKartEkleClick);
    framework::connectHandler(sbPersEkle, &QToolButton::clicked, this, &Tfsendsms::sbPersEkleClick);
    side->addWidget(sbSil);
    side->addWidget(sbKartEkle);
    side->addWidget(sbPersEkle);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto *message = new QGridLayout;
    message->setContentsMargins(8, 4, 8, 8);
    edtMsg = new QPlainTextEdit(this);
    edtMsg->setObjectName(QStringLiteral("edtMsg"));
    edtMsg->setMaximumHeight(110);
    // Also fires when code sets the text, so ready messages, templates and previews pass through
    // the same length limit and count.
    connect(edtMsg, &QPlainTextEdit::textChanged, this,
            [this] { framework::runControlEvent([this] { edtMsgChange(); }); });
    lblAdet = new QLabel(this);
    lblAdet->setObjectName(QStringLiteral("lblAdet"));
    lblToplam = new QLabel(this);
    lblToplam->setObjectName(QStringLiteral("lblToplam"));
    SpeedButton2 = sideButton(this, "SpeedButton2", QStringLiteral("Hazır mesaj seç"));
    SpeedButton3 = sideButton(this, "SpeedButton3", QStringLiteral("Hazır mesaj ekle"));
    SpeedButton4 = sideButton(this, "SpeedButton4", QStringLiteral("Hazır mesaj sil"));
    framework::connectHandler(SpeedButton2, &QToolButton::clicked, this, &Tfsendsms::SpeedButton2Click);
    framework::connectHandler(SpeedButton3, &QToolButton::clicked, this, &Tfsendsms::SpeedButton3Click);
    framework::connectHandler(SpeedButton4, &QToolButton::clicked, this, &Tfsendsms::SpeedButton4Click);
    message->addWidget(new QLabel(QStringLiteral("Mesaj"), this), 0, 0, Qt::AlignTop);
    message->addWidget(edtMsg, 0, 1, 3, 1);
    message->addWidget(SpeedButton2, 0, 2);
    message->addWidget(SpeedButton3, 1, 2);
    message->addWidget(SpeedButton4, 2, 2);
    message->addWidget(lblAdet, 3, 1);
    auto *total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Toplam Mesaj"), this));
    total->addWidget(lblToplam);
    total->addStretch(1);
    message->addLayout(total, 4, 1);
    message->setColumnStretch(1, 1);
    layout->addLayout(message);

    d->level.addColumn(QStringLiteral("MUSKOD"), QStringLiteral("Müşteri Kodu"), 110);
    d->level.addColumn(QStringLiteral("RECIPIENTNAME"), QStringLiteral("Alıcı Adı"), 260);
    d->level.addColumn(QStringLiteral("CEPTEL"), QStringLiteral("Gsm No"), 120);
    // Rows can be typed and added in the grid, but deleting there is off; sbSilClick removes the
    // current row instead.
    d->level.options() = framework::GridViewOptions{.autoEdit = true,
                                                    .indicator = true,
                                                    .allowEdit = true,
                                                    .allowInsert = true,
                                                    .allowAppend = true,
                                                    .allowDelete = false,
                                                    .confirmDelete = true};
    cxGrid1->setLevel(&d->level);
    // Set after the grid has its level. Every posted or deleted row then updates the total,
    // including those added by setRecipients and AliciEkle.
    d->recipients.events().afterPost = [this](platform::Dataset &) { recountTotal(); };
    d->recipients.events().afterDelete = [this](platform::Dataset &) { recountTotal(); };
}

Tfsendsms::~Tfsendsms()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::MemoryDataset &Tfsendsms::tmpRecipient() const
{
    return d->recipients;
}

framework::GridLevel &Tfsendsms::cxGrid1DBTableView1() const
{
    return d->level;
}

// Needs FcKartTipi to be set beforehand, since it gives the kind of every row. The numbers arrive
// already normalised, of ten characters and without repeats.
void Tfsendsms::setRecipients(const AliciListesi &recipients)
{
    platform::MemoryDataset &rows = d->recipients;
    rows.close();
    rows.open();
    for (const SmsRecipient &r : callerRecipients(recipients, recipientKindOf(FcKartTipi))) {
        rows.append();
        rows.fieldByName(QStringLiteral("MUSKOD")).setValue(r.MUSKOD);
        rows.fieldByName(QStringLiteral("RECIPIENTNAME")).setValue(r.RECIPIENTNAME);
        rows.fieldByName(QStringLiteral("CEPTEL")).setValue(r.CEPTEL);
        // The letter is stored rather than the enum value; tbGonderClick turns it back into a kind
        // when it builds the send.
        rows.fieldByName(QStringLiteral("KARTTIP")).setValue(FcKartTipi);
        rows.post();
    }
    rows.first();
}

// Prepares the form for use, and must run after the opener has set the text, the recipients and
// the flags. Each early return ends the set-up at that point, so a silent call that meets one
// sends nothing.
void Tfsendsms::MasterShow()
{
    framework::paintInContentColour(d->session, *this);
    framework::GridRenkAyarla(d->session, &d->level);
    framework::ResimAta(d->session, 16, sbSil);
    framework::ResimAta(d->session, 17, sbKartEkle);
    framework::ResimAta(d->session, 18, sbPersEkle);
    lblAdet->clear();
    edtMsgChange();

    d->cSMSServerTip = parameters::SmsServerKind.read(d->session);
    lblKimlik->setVisible(d->cSMSServerTip == parameters::SmsServer::PostaGuvercini);
    try {
        // A library that is not at hand throws, while a parameter that names no gateway gives null
        // and the set-up goes on with a service that has no credit.
        d->gateway = smsGatewayOf(d->session);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
        return;
    }
    d->service = std::make_unique<SmsService>(d->session, d->gateway.get());

    const std::optional<SmsAccount> account = firstSmsAccount(d->session);
    // The login is looked up just to test it; Edit1Change reads it again and keeps it.
    if (!account || !credentialsOf(d->session, *account)) {
        core::UyariGoster(messages::LoginMissing);
        return;
    }
    Edit1->setText(account->SMSACCOUNT);
    // Setting the text does not emit editingFinished, so the login and credit are loaded by this
    // call.
    Edit1Change();

    const QDateTime now = platform::civilNow();
    dtTarih->setDate(now.date());
    // Seconds are left out, as the field shows hours and minutes and the send uses no more than
    // these.
    dtSaat->setTime(QTime(now.time().hour(), now.time().minute()));
    // A template is merged from account data, so the template field and its preview are disabled
    // for other kinds of recipients.
    if (recipientKindOf(FcKartTipi) != RecipientKind::Account) {
        edtSablon->setEnabled(false);
        Button1->setEnabled(false);
    }
    edtMsgChange();
    // Stands last because the send needs the account, login and service set up above.
    if (FlKapat)
        tbGonderClick();
}

void Tfsendsms::Edit1Change()
{
    // Kept even when no login is found, so that leaving the field again with the same text does
    // not repeat the warning.
    d->cAccount = Edit1->text();
    // Dropped before the lookup; otherwise a failed one would leave the previous account's login
    // in use under the new name.
    d->credentials.reset();
    const std::optional<SmsAccount> account = smsAccount(d->session, d->cAccount);
    if (account)
        d->credentials = credentialsOf(d->session, *account);
    if (!d->credentials) {
        core::UyariGoster(messages::LoginMissing);
        return;
    }
    SmsKrediKontrol();
}

void Tfsendsms::SmsKrediKontrol()
{
    // Enabled first, so that a failure met earlier does not outlast a change of account;
    // showCredit disables it again if this check fails too.
    tbGonder->setEnabled(true);
    edtKredi->clear();
    if (!d->service || !d->credentials)
        return;
    showCredit(d->service->checkCredit(*d->credentials));
}

// Serves both the check on screen and the check before each request of a running send. Only a
// failure disables the button; a credit of zero is shown and leaves it enabled.
void Tfsendsms::showCredit(const SmsCredit &credit)
{
    if (!credit.failure.isEmpty())
        tbGonder->setEnabled(false);
    edtKredi->setText(credit.credit);
    lblOriginator->setText(credit.originators);
    lblKimlik->setText(credit.identity);
}

QString Tfsendsms::messageText() const
{
    // The text field separates lines with a single LF. The form works with CR LF, as in templates
    // and ready messages, so "a" and "b" on two lines come back as four characters.
    QString text = edtMsg->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void Tfsendsms::edtMsgChange()
{
    if (edtMsg->toPlainText().size() > SmsTextLimit) {
        // Setting the text would otherwise emit textChanged and enter this method again.
        const QSignalBlocker quiet(edtMsg);
        edtMsg->setPlainText(edtMsg->toPlainText().left(SmsTextLimit));
        // setPlainText puts the cursor at the start, which would make the user's next key land
        // before the text.
        edtMsg->moveCursor(QTextCursor::End);
    }
    // Counted as the text leaves, where a line break is one blank. A text of 200 such characters
    // gives 2 units and the limit 292.
    const qsizetype length = smsWireText(messageText()).size();
    d->nMsgAdet = smsUnits(length).units;
    lblAdet->setText(smsUnitsText(length));
    recountTotal();
}

void Tfsendsms::recountTotal()
{
    // Rows times messages per row: 10 rows with a text of 2 units show 20. Rows without a number
    // are counted as well, and a template is counted by the text on screen rather than by each
    // account's merged text.
    lblToplam->setText(QString::number(d->recipients.recordCount() * d->nMsgAdet));
}

// Checks the input, copies the rows into one SmsSend and runs it to its end before returning.
// Every check returns before the gateway is asked to send. MasterShow calls it too, so its
// questions and warnings can also appear in a silent call.
void Tfsendsms::tbGonderClick()
{
    if (d->cAccount.trimmed().isEmpty() || !d->credentials) {
        core::UyariGoster(messages::AccountIncomplete);
        return;
    }
    // A loaded template takes precedence over the text field, which may be showing a preview
    // merged for a single account or a text cut to the limit.
    const QString text = d->templateText.isEmpty() ? messageText() : d->templateText;
    if (text.trimmed().isEmpty()) {
        core::UyariGoster(messages::MessageMissing);
        return;
    }
    if (edtAktivite->text().trimmed().isEmpty()) {
        // The activity list is offered once. Leaving it without a choice leads to the question
        // below, where Yes means sending without an activity.
        if (const framework::LookupResult chosen = chooseFrom(d->session, QStringLiteral("OKOD"), QStringLiteral("OKOD"),
                                                              QString(), QStringLiteral("FALAN='AKTIVITE'")))
            edtAktivite->setText(chosen->value(0));
    }
    if (edtAktivite->text().trimmed().isEmpty()
        && core::MesajGoster(
               messages::NoActivity,
               Caption, core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return;

    platform::MemoryDataset &rows = d->recipients;
    // A row still being typed is not yet part of the dataset, so it is posted before the rows are
    // copied.
    if (rows.isEditing())
        rows.post();
    SmsSend send{.recipients = {},
                 .text = text,
                 .merged = !d->templateText.isEmpty(),
                 .originator = Edit1->text(),
                 .credentials = *d->credentials,
                 .schedule = std::nullopt,
                 .activity = edtAktivite->text(),
                 .quotationNo = FnTeklifNo,
                 .projectNo = FnPazprjMno,
                 .orderNo = FnSipNo};
    if (chkIleriTarih->isChecked())
        send.schedule = platform::civilDateTime(dtTarih->date(), QTime(dtSaat->time().hour(), dtSaat->time().minute()));
    // Record numbers start at 1. Reading by number leaves the current row where it is while the
    // rows are copied.
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        const auto value = [&rows, recNo](const char *field) {
            return rows.valueAt(recNo, rows.fieldByName(QLatin1String(field)).index()).toString();
        };
        send.recipients.append({value("MUSKOD"), value("RECIPIENTNAME"), value("CEPTEL"), recipientKindOf(value("KARTTIP"))});
    }

    d->FCancelPosition = -1;
    // Made on the first send and used again for later ones.
    if (!d->progress) {
        d->progress = std::make_unique<QProgressDialog>(this);
        d->progress->setWindowTitle(QStringLiteral("Sms Gönderiliyor"));
        d->progress->setCancelButtonText(QStringLiteral("İptal"));
        d->progress->setWindowModality(Qt::ApplicationModal);
        // Shown at once; by default Qt waits a few seconds before showing a progress dialog.
        d->progress->setMinimumDuration(0);
        d->progress->setAutoClose(false);
        // The value reaches the maximum when the last row starts, not when it is sent. With
        // automatic close and reset the dialog would vanish while the last batch is still under
        // way.
        d->progress->setAutoReset(false);
    }
    QProgressDialog &dialog = *d->progress;
    // Also clears a cancel left from an earlier send, which would otherwise stop this one at its
    // first row.
    dialog.reset();
    dialog.setMaximum(int(send.recipients.size()));
    dialog.setValue(0);
    dialog.show();
    ProgressObserver observer(dialog, [this](const SmsCredit &credit) { showCredit(credit); });
    SmsSendResult result;
    try {
        result = d->service->send(send, observer);
    } catch (...) {
        // The dialog is application modal, so it has to go before the error is shown, or it would
        // keep blocking the window.
        dialog.hide();
        throw;
    }
    dialog.hide();

    if (result.end == SmsSendResult::End::Cancelled) {
        // If the user stops before row 4, handled is 3 and the message ends in "3  4": the last
        // row gone through and the one not started.
        d->FCancelPosition = result.handled;
        core::UyariGoster(QStringLiteral("Kesilen pozisyon ") + QString::number(d->FCancelPosition) + QStringLiteral("  ")
                          + QString::number(result.handled + 1));
    } else if (!FlKapat && !edtKredi->text().isEmpty() && edtKredi->text() != QLatin1String("0")) {
        // Shown for a send that was not stopped by the user, and just when the window is in use
        // and the credit last shown is neither empty nor "0". A silent send ends without it.
        core::UyariGoster(messages::AllSent);
    }
    rows.first();
    // The requests may have used up credit, so it is asked for once more; this also sets the send
    // button anew.
    SmsKrediKontrol();
}

void Tfsendsms::sbSilClick()
{
    if (!d->recipients.isEmpty())
        d->recipients.deleteRecord();
}

void Tfsendsms::sbKartEkleClick()
{
    AliciEkle(QStringLiteral("K"));
}

void Tfsendsms::sbPersEkleClick()
{
    AliciEkle(QStringLiteral("P"));
}

// Adds one recipient chosen from the accounts ("K") or the personnel ("P"). Nothing is added when
// the list is left without a choice or the chosen code gives no recipient.
void Tfsendsms::AliciEkle(const QString &kind)
{
    const bool account = kind == QLatin1String("K");
    if (!account && !d->session.registry().part<PersonnelContacts>().available()) {
        core::notYetAvailable();
        return;
    }
    platform::MemoryDataset &rows = d->recipients;
    // The code of the current row becomes the search text of the list.
    const QString current = rows.isEmpty() ? QString() : rows.fieldByName(QStringLiteral("MUSKOD")).asString();
    const QString key = account ? QStringLiteral("KODU") : QStringLiteral("PKODU");
    const framework::LookupResult chosen =
        chooseFrom(d->session, account ? QStringLiteral("KART") : QStringLiteral("PERS"), key, current);
    if (!chosen)
        return;
    const std::optional<SmsRecipient> found =
        account ? accountRecipient(d->session, chosen->value(0)) : personnelRecipient(d->session, chosen->value(0));
    if (!found)
        return;
    // Keeps a row the user is still typing before another one is appended.
    if (rows.isEditing())
        rows.post();
    rows.append();
    rows.fieldByName(QStringLiteral("MUSKOD")).setValue(found->MUSKOD);
    rows.fieldByName(QStringLiteral("RECIPIENTNAME")).setValue(found->RECIPIENTNAME);
    rows.fieldByName(QStringLiteral("CEPTEL")).setValue(found->CEPTEL);
    // The same letter that recipientKindOf reads at send time; it decides whether the row gets a
    // merged text and an activity.
    rows.fieldByName(QStringLiteral("KARTTIP")).setValue(kind);
    rows.post();
}

void Tfsendsms::SpeedButton2Click()
{
    // The text column itself is the key here, so value(0) is the message and needs no second
    // query. What is already typed serves as the search text.
    const framework::LookupResult chosen =
        chooseFrom(d->session, QStringLiteral("SMST"), QStringLiteral("SMSTEXT"), edtMsg->toPlainText());
    if (!chosen)
        return;
    QString text = chosen->value(0);
    // Stored texts hold CR LF while the field works with LF; messageText converts back.
    edtMsg->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    edtMsg->setFocus();
}

void Tfsendsms::SpeedButton3Click()
{
    const QString text = messageText();
    if (text.trimmed().isEmpty()) {
        core::UyariGoster(messages::ReadyMessageEmpty);
        return;
    }
    if (core::MesajGoster(messages::AddToReadyMessages, Caption,
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    // Stored with CR LF line breaks, as messageText gives them.
    addReadyText(d->session, text);
    core::UyariGoster(messages::AddedToReadyMessages);
}

void Tfsendsms::SpeedButton4Click()
{
    // Chosen by number rather than by text, so that one row is deleted even if two texts are
    // alike.
    const framework::LookupResult chosen = chooseFrom(d->session, QStringLiteral("SMST"), QStringLiteral("SMSTNO"));
    if (!chosen)
        return;
    if (core::MesajGoster(QStringLiteral("Bu hazır mesaj silinsin mi?"), Caption, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    deleteReadyText(d->session, chosen->value(0).toDouble());
}

void Tfsendsms::edtSablonAfterDialog(const QString &fileName)
{
    // Kept whole and unmerged, since this is what gets sent. The copy shown in the field passes
    // through edtMsgChange and may be cut there.
    d->templateText = shell::TextLines::readFile(fileName).lines.join(QStringLiteral("\r\n"));
    edtSablon->setText(fileName);
    QString shown = d->templateText;
    edtMsg->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The template leaves as the file has it, merged for each account.
    edtMsg->setReadOnly(true);
}

void Tfsendsms::edtSablonChange()
{
    // Reacts to an emptied field; loading a file is handled by edtSablonAfterDialog.
    if (!edtSablon->text().isEmpty())
        return;
    // An empty template text is what makes the next send use the text field again, so the field is
    // emptied and opened for typing as well.
    d->templateText.clear();
    edtMsg->clear();
    edtMsg->setReadOnly(false);
}

// Previews the template for the current row. It changes what the field shows, not the stored
// template, so the preview can be repeated for another row and the send still merges each account
// anew.
void Tfsendsms::Button1Click()
{
    const platform::MemoryDataset &rows = d->recipients;
    if (d->templateText.isEmpty() || rows.isEmpty())
        return;
    // The merge object is built on every click, which reads the layout each time and may throw for
    // a column KART does not have.
    QString merged =
        SmsTemplateMerge(d->session).merged(d->templateText, rows.fieldByName(QStringLiteral("MUSKOD")).asString());
    edtMsg->setPlainText(merged.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    edtMsg->setReadOnly(true);
}

void Tfsendsms::ToolButton4Click()
{
    close();
}

void Tfsendsms::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // A plain widget does not close on Escape by itself, as a dialog would.
        framework::runControlEvent([this] { ToolButton4Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tfsendsms::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    framework::paintInContentColour(d->session, *this);
}

SmsOpening SmsOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    AliciListesi recipients;
    recipients.aKodlar = a.list(u"aKodlar"_s);
    recipients.aAdlar = a.list(u"aAdlar"_s);
    // The phone numbers travel in the address list, which is where callerRecipients looks for
    // them.
    recipients.aAdresler = a.list(u"aTelefonlar"_s);
    return a.checked(SmsOpening{.recipients = recipients,
                                .cKartTipi = a.text(u"cKartTipi"_s),
                                .cAktivite = a.text(u"cAktivite"_s),
                                .cMesaj = a.text(u"cMesaj"_s),
                                .nTeklifNo = a.number(u"nTeklifNo"_s),
                                .nPazprjMno = a.number(u"nPazprjMno"_s),
                                .nSipNo = a.number(u"nSipNo"_s),
                                .sender = call.sender,
                                .lKapat = a.flag(u"lKapat"_s)});
}

// The returned form belongs to its window and deletes itself on closing. Null means that the call
// was a silent one and is over, not that it failed.
Tfsendsms *sendsmsAc(core::Session &session, const SmsOpening &opening)
{
    const bool lKapat = opening.lKapat;
    auto *form = new Tfsendsms(session);
    if (!lKapat)
        framework::openChildWindow(form);
    form->FnTeklifNo = opening.nTeklifNo;
    form->FnPazprjMno = opening.nPazprjMno;
    form->FnSipNo = opening.nSipNo;
    // Set before setRecipients, which takes the kind of the rows from it. Trimmed and raised to
    // upper case, " k" is stored as "K".
    form->FcKartTipi = opening.cKartTipi.trimmed().toUpper();
    form->FlKapat = lKapat;
    form->FSenderForm = opening.sender;
    // Given before MasterShow, because a silent send with an empty activity opens the activity
    // list.
    form->edtAktivite->setText(opening.cAktivite);
    QString text = opening.cMesaj;
    form->edtMsg->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    form->setRecipients(opening.recipients);
    if (!lKapat) {
        form->MasterShow();
        return form;
    }
    // Sent without a window: the form goes once the send is over, whatever it met.
    const std::unique_ptr<Tfsendsms> owned(form);
    // The send runs to its end within this call, and the form is deleted afterwards even if an
    // exception passes through.
    form->MasterShow();
    return nullptr;
}

void registerSendSms(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("sendsmsAc"), &sendsmsAc);
}

} // namespace vexa::messaging
