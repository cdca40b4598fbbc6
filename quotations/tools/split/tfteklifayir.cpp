/*
 * Lets the user pick locations of one quotation and split their lines off. The constructor builds
 * the widgets and connections but leaves the list empty; TeklifAyirAc opens the window and then
 * calls FormShow, which reads the locations in. The button and the Enter keys end in the same
 * handler, which passes the ticked texts to splitQuotation. The check list itself is the only
 * record of the choice, so it is read at the moment of the split.
 */
#include "quotations/tools/split/tfteklifayir.h"

#include "quotations/tools/split/quotationsplit.h"

#include "core/openers/openerarguments.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Title = u"Konuma Göre Ayır"_s;

} // namespace

TfTeklifAyir::TfTeklifAyir(core::Session &session, double fisno, QWidget *parent)
    : QWidget(parent)
    , nMasterFisNo(fisno)
    , m_session(session)
{
    setObjectName(u"fTeklifAyir"_s);
    setWindowTitle(Title);
    resize(380, 420);
    auto *layout = new QVBoxLayout(this);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    layout->addWidget(CheckListBox1, 1);
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnTumunuSec = button("btnTumunuSec", u"Tümünü Seç"_s);
    btnSecimiKaldir = button("btnSecimiKaldir", u"Tüm Seçimi Kaldır"_s);
    btnAyir = button("btnAyir", u"Ayır"_s);
    btnVazgec = button("btnVazgec", u"Vazgeç"_s);
    auto *marks = new QHBoxLayout;
    marks->addWidget(btnTumunuSec);
    marks->addWidget(btnSecimiKaldir);
    marks->addStretch(1);
    layout->addLayout(marks);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(btnAyir);
    actions->addWidget(btnVazgec);
    layout->addLayout(actions);

    // The handler is called inside runControlEvent rather than connected directly, so button
    // clicks take the same path as the shortcut actions below.
    const auto bind = [this](QPushButton *b, void (TfTeklifAyir::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
    };
    bind(btnTumunuSec, &TfTeklifAyir::btnTumunuSecClick);
    bind(btnSecimiKaldir, &TfTeklifAyir::btnSecimiKaldirClick);
    bind(btnAyir, &TfTeklifAyir::btnAyirClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QWidget::close);
    // Enter splits and Esc closes wherever the focus is in the window.
    const auto key = [this](QKeySequence sequence, const std::function<void()> &run) {
        auto *action = new QAction(this);
        action->setShortcuts({sequence});
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [run] { framework::runControlEvent(run); });
    };
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so each needs its
    // own action.
    key(QKeySequence(Qt::Key_Return), [this] { btnAyirClick(); });
    key(QKeySequence(Qt::Key_Enter), [this] { btnAyirClick(); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

void TfTeklifAyir::FormShow()
{
    framework::paintInContentColour(m_session, *this);
    // Built from Title, not from the current caption, so a second call replaces the suffix instead
    // of adding another.
    setWindowTitle(Title + splitCaptionSuffix(m_session, nMasterFisNo));
    CheckListBox1->clear();
    for (const QString &location : quotationLocations(m_session, nMasterFisNo)) {
        auto *item = new QListWidgetItem(location, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so Unchecked has to be set
        // explicitly; the flag alone shows no box.
        item->setCheckState(Qt::Unchecked);
    }
    if (CheckListBox1->count() > 0)
        CheckListBox1->setCurrentRow(0);
    CheckListBox1->setFocus(Qt::OtherFocusReason);
}

void TfTeklifAyir::checkAll(bool checked)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TfTeklifAyir::btnTumunuSecClick()
{
    checkAll(true);
}

void TfTeklifAyir::btnSecimiKaldirClick()
{
    checkAll(false);
}

// The item text is the location exactly as the query gave it and goes back as the filter value, so
// the items must not carry decorated captions. With "", "A" and "B" listed and the first and last
// ticked, the result is "" and "B".
QStringList TfTeklifAyir::checkedLocations() const
{
    QStringList locations;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            locations << CheckListBox1->item(i)->text();
    return locations;
}

// An empty choice is passed on as it is, since splitQuotation gives the warning. The ticks stay
// after a split, so the next one starts from the same choice.
void TfTeklifAyir::btnAyirClick()
{
    splitQuotation(m_session, nMasterFisNo, checkedLocations(), this);
}

QuotationSplitOpening QuotationSplitOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(QuotationSplitOpening{.nFisNo = a.number<double>(u"nFisNo"_s)});
}

TfTeklifAyir *TeklifAyirAc(core::Session &session, const QuotationSplitOpening &opening)
{
    // The window has no parent when created; openChildWindow takes it before FormShow fills the
    // list and sets the focus.
    auto *window = new TfTeklifAyir(session, opening.nFisNo);
    framework::openChildWindow(window);
    window->FormShow();
    return window;
}

} // namespace vexa::quotations
