/*
 * Builds the account statement window and turns what its controls hold into statement previews,
 * reconciliation letters and mails. The constructor creates and wires the widgets; FormShow then
 * sets defaults and fills the balance panel from FFirma_Kodu, so the account has to be assigned
 * before FormShow runs. Each report or mail click reads the controls afresh through options(). The
 * two statement buttons pass through raporlama(), the two reconciliation buttons through
 * mutabakat(), and Enter and Esc trigger the same actions as the toolbar.
 */
#include "accounts/statement/tfsorcekstre.h"

#include "accounts/balances/accountbalance.h"
#include "accounts/checks/accountchecks.h"
#include "accounts/statement/accountstatement.h"
#include "accounts/statement/reconciliation.h"
#include "accounts/statement/statementmail.h"
#include "accounts/statement/statementreport.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/skin/skin.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/report/pagemodel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::accounts {

// The widgets made with new get a parent here, so Qt deletes them with the dialog and the public
// pointers must not be deleted by hand. No account data is read yet; that waits for FormShow.
Tfsorcekstre::Tfsorcekstre(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fsorcekstre"));
    setWindowTitle(QStringLiteral("Cari Hesap Ekstre"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(620, 470);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    ToolButton8 = framework::addFormButton(ToolBar1, session, "ToolButton8", QStringLiteral("&Rapor"), 10, button);
    ToolButton7 = framework::addFormButton(ToolBar1, session, "ToolButton7", QStringLiteral("&Mail Gönder"), 39, button);
    ToolButton6 = framework::addFormButton(ToolBar1, session, "ToolButton6", QStringLiteral("Mu&tabakat"), 10, button);
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", QStringLiteral("Mutabakat Mail"), 39, button);
    ToolButton5 = framework::addFormButton(ToolBar1, session, "ToolButton5", QStringLiteral("Çıkış"), 0, button);
    framework::onTriggered(ToolButton8, this, &Tfsorcekstre::ToolButton8Click);
    framework::onTriggered(ToolButton7, this, &Tfsorcekstre::ToolButton7Click);
    framework::onTriggered(ToolButton6, this, &Tfsorcekstre::ToolButton6Click);
    framework::onTriggered(ToolButton3, this, &Tfsorcekstre::ToolButton3Click);
    framework::onTriggered(ToolButton5, this, &Tfsorcekstre::ToolButton5Click);
    layout->addWidget(ToolBar1);

    cxPageControl1 = new QTabWidget(this);
    auto *page = new QWidget(cxPageControl1);
    cxPageControl1->addTab(page, QStringLiteral("Sorgu "));
    auto *grid = new QGridLayout(page);
    aDateEdit1 = new framework::TaDateEdit(page);
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    aDateEdit2 = new framework::TaDateEdit(page);
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    Edit1 = framework::codeLookupEdit(session, page, "Edit1", QStringLiteral("KART"), QStringLiteral("KODU"));
    Edit2 = framework::codeLookupEdit(session, page, "Edit2", QStringLiteral("KART"), QStringLiteral("KODU"));
    Edit4 = framework::codeLookupEdit(session, page, "Edit4", QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN='CARIHAR'"));
    Edit6 = framework::codeLookupEdit(session, page, "Edit6", QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN='CARIHAR'"));
    Edit5 = framework::codeLookupEdit(session, page, "Edit5", QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
    // The returned row is where the check boxes continue, so a condition added to this list moves
    // everything below it down without further changes. P.Cinsi is a single value, not a range,
    // hence the null second editor.
    int row = framework::addConditionRows(*grid, page, {
        {"Tarih", aDateEdit1, aDateEdit2},
        {"Cari Kodu", Edit1, Edit2},
        {"C.H.Öz.Kod", Edit4, Edit6},
        {"P.Cinsi", Edit5, nullptr},
    });
    ChkFatDetay = new QCheckBox(QStringLiteral("Fatura Detay"), page);
    ChkFatDetay->setObjectName(QStringLiteral("ChkFatDetay"));
    chaciklama = new QCheckBox(QStringLiteral("Açıkla.Tama.Gör"), page);
    chaciklama->setObjectName(QStringLiteral("chaciklama"));
    CheckBox1 = new QCheckBox(QStringLiteral("Tek Dövizli Rapor"), page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The first two boxes share one grid row: row advances only after the second is placed.
    grid->addWidget(ChkFatDetay, row, 1);
    grid->addWidget(chaciklama, row++, 2);
    grid->addWidget(CheckBox1, row++, 1);
    // clicked fires for the user's clicks but not for setChecked, so code that changes a box must
    // call CheckBox1Click itself. All three boxes share the handler; with CheckBox1 ticked,
    // clicking either of the others also moves the focus to Edit3.
    for (QCheckBox *box : {CheckBox1, ChkFatDetay, chaciklama})
        connect(box, &QCheckBox::clicked, this, [this] { framework::runControlEvent([this] { CheckBox1Click(); }); });

    Panel2 = new QGroupBox(page);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *single = new QGridLayout(Panel2);
    Edit3 = framework::codeLookupEdit(session, Panel2, "Edit3", QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
    single->addWidget(new QLabel(QStringLiteral("Rapor P.Cinsi"), Panel2), 0, 0);
    single->addWidget(Edit3, 0, 1);
    RadioGroup1 = new QGroupBox(QStringLiteral("Döviz Kur Tarihi"), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *choices = new QHBoxLayout(RadioGroup1);
    // Sharing RadioGroup1 as parent makes the two buttons exclude each other. FormShow does not
    // reset this choice.
    rbIslemTarihi = new QRadioButton(QStringLiteral("İşlem Tarihi"), RadioGroup1);
    rbBugun = new QRadioButton(QStringLiteral("Bugün"), RadioGroup1);
    choices->addWidget(rbIslemTarihi);
    choices->addWidget(rbBugun);
    rbIslemTarihi->setChecked(true);
    single->addWidget(RadioGroup1, 1, 0, 1, 2);
    grid->addWidget(Panel2, row++, 1, 1, 2);
    // The empty row after the last control takes the spare height, which keeps the conditions
    // together at the top of the page.
    grid->setRowStretch(row, 1);
    layout->addWidget(cxPageControl1, 1);

    pnlBakiye = new QWidget(this);
    pnlBakiye->setObjectName(QStringLiteral("pnlBakiye"));
    auto *balance = new QHBoxLayout(pnlBakiye);
    balance->addWidget(new QLabel(QStringLiteral("Bakiye"), pnlBakiye));
    lblBakiye = new QLabel(pnlBakiye);
    lblBakiye->setObjectName(QStringLiteral("lblBakiye"));
    QFont bold = lblBakiye->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    lblBakiye->setFont(bold);
    balance->addWidget(lblBakiye, 1);
    // The three columns are amount, currency and side. With rows of 20 pixels, the fixed height of
    // 84 shows about four currencies before the grid has to scroll.
    qryBak = new QTableWidget(0, 3, pnlBakiye);
    qryBak->setObjectName(QStringLiteral("qryBak"));
    qryBak->horizontalHeader()->setVisible(false);
    qryBak->verticalHeader()->setVisible(false);
    qryBak->setEditTriggers(QAbstractItemView::NoEditTriggers);
    qryBak->verticalHeader()->setDefaultSectionSize(20);
    qryBak->horizontalHeader()->setStretchLastSection(true);
    qryBak->setFixedSize(220, 84);
    balance->addWidget(qryBak);
    layout->addWidget(pnlBakiye);
}

Tfsorcekstre::~Tfsorcekstre() = default;

void Tfsorcekstre::FormShow()
{
    framework::paintInContentColour(m_session, *this);
    // Both ends of the range get the same code, so a window opened for an account starts on that
    // account alone. Without an account both editors are emptied.
    Edit1->setText(FFirma_Kodu);
    Edit2->setText(FFirma_Kodu);
    Edit3->setText(m_session.slot<core::Formats>().DovKod1);
    CheckBox1->setChecked(false);
    ChkFatDetay->setChecked(false);
    // The setChecked calls above emit no clicked signal, so the enabling rule is applied by hand.
    // CheckBox1 is unticked by now, which disables Panel2 and leaves the focus where it is.
    CheckBox1Click();
    // The range is the whole calendar year of Bugun, days to come included: with Bugun at 14 March
    // 2024 it runs from 1 January to 31 December 2024.
    const int year = m_session.Bugun.year();
    aDateEdit1->setDate(QDate(year, 1, 1));
    aDateEdit2->setDate(QDate(year, 12, 31));
    // A code made of spaces counts as no account: the panel is hidden and the return below skips
    // the balance reads.
    pnlBakiye->setVisible(!FFirma_Kodu.trimmed().isEmpty());
    if (FFirma_Kodu.trimmed().isEmpty())
        return;
    QPalette palette = lblBakiye->palette();
    palette.setColor(QPalette::WindowText, framework::toQColor(m_session.slot<framework::Skin>().OzelRenk4));
    lblBakiye->setPalette(palette);
    lblBakiye->setText(balanceText(m_session, CariBakiye(m_session, FFirma_Kodu),
                                   m_session.slot<core::Formats>().DovKod1));
    qryBakAfterOpen();
}

void Tfsorcekstre::CheckBox1Click()
{
    const bool single = CheckBox1->isChecked();
    // Enabling comes before setFocus because Qt gives no focus to a widget inside a disabled
    // parent.
    Panel2->setEnabled(single);
    if (single)
        Edit3->setFocus();
}

void Tfsorcekstre::qryBakAfterOpen()
{
    const AccountBalance balance = accountBalance(m_session, FFirma_Kodu);
    const int decimals = m_session.slot<core::Formats>().CarDec;
    // The rows must exist before the loop, since setItem stores nothing outside the table's range.
    // The table owns the items it is given and deletes those they replace, so a second call
    // refills the grid without leaking.
    qryBak->setRowCount(int(balance.byCurrency.size()));
    int row = 0;
    for (auto it = balance.byCurrency.cbegin(); it != balance.byCurrency.cend(); ++it, ++row) {
        const ShownBalance shown = shownBalance(it.value(), decimals);
        auto *amount = new QTableWidgetItem(shown.amount);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        qryBak->setItem(row, 0, amount);
        qryBak->setItem(row, 1, new QTableWidgetItem(it.key()));
        qryBak->setItem(row, 2, new QTableWidgetItem(shown.owes ? QStringLiteral("B") : QStringLiteral("A")));
    }
    qryBak->resizeColumnsToContents();
}

// A plain copy without checks or trimming. reportCurrency is filled even while CheckBox1 is
// unticked, so readers have to look at singleCurrency first.
StatementOptions Tfsorcekstre::options() const
{
    StatementOptions o;
    o.from = aDateEdit1->date();
    o.to = aDateEdit2->date();
    o.codeFrom = Edit1->text();
    o.codeTo = Edit2->text();
    o.specialCodeFrom = Edit4->text();
    o.specialCodeTo = Edit6->text();
    o.currency = Edit5->text();
    o.invoiceDetails = ChkFatDetay->isChecked();
    o.fullDescriptions = chaciklama->isChecked();
    o.singleCurrency = CheckBox1->isChecked();
    o.reportCurrency = Edit3->text();
    // Anything but a checked rbBugun means the movement's own date.
    o.rateDate = rbBugun->isChecked() ? RateDate::Today : RateDate::MovementDate;
    return o;
}

Statement Tfsorcekstre::raporlama()
{
    // When the run throws, the lines below are skipped and the editors keep what the user typed.
    const Statement st = runStatement(m_session, options());
    // The run writes the texts back as it read them.
    Edit5->setText(st.options.currency);
    // Without the single-currency option Edit3 keeps its text, ready for the next time the box is
    // ticked.
    if (st.options.singleCurrency)
        Edit3->setText(st.options.reportCurrency);
    return st;
}

void Tfsorcekstre::ToolButton8Click()
{
    // The run finishes before the preview is called, so an aborted run opens no preview.
    framework::showReportPreview(statementPages(raporlama()), framework::PreviewMode::Modal, this);
}

void Tfsorcekstre::ToolButton7Click()
{
    const AccountMail mail = statementMail(m_session, raporlama());
    handToMail(m_session, mail);
    // Reached only when both the run and the hand-over return; an exception from either leaves the
    // dialog open with its options intact.
    accept();
}

void Tfsorcekstre::mutabakat(int nReport)
{
    const StatementOptions o = options();
    // Asked before the letters are built, so a range costs no database work when mailing. The
    // preview has no such limit.
    if (nReport == 1 && o.singleAccount().isEmpty())
        return;
    const QList<ReconciliationLetter> letters = reconciliationLetters(m_session, o);
    if (nReport == 0) {
        framework::showReportPreview(letterPages(letters, m_session.Bugun), framework::PreviewMode::Modal, this);
        return;
    }
    // An empty list ends quietly, without a mail. Unlike ToolButton7Click, this path leaves the
    // dialog open afterwards.
    if (!letters.isEmpty())
        handToMail(m_session, reconciliationMail(m_session, letters.first(), m_session.Bugun));
}

void Tfsorcekstre::ToolButton6Click()
{
    mutabakat(0);
}

void Tfsorcekstre::ToolButton3Click()
{
    mutabakat(1);
}

void Tfsorcekstre::ToolButton5Click()
{
    reject();
}

// Both keys are handled before QDialog sees them; its own handling would reject on Esc and click a
// default button on Enter. Going through trigger() means a disabled action does nothing, just as
// its button would.
void Tfsorcekstre::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        ToolButton5->trigger();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ToolButton8->trigger();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vexa::accounts
