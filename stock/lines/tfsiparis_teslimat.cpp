/*
 * Shows the delivery check as a dialog: the constructor fills the check from the caller's lines
 * and puts a grid over its list, and the entry fields and buttons pass their values to
 * DeliveryCheck::isle. Pressing Enter walks from barcode to stock code to quantity, where it adds.
 * Every way of closing ends in done, which asks for confirmation unless ToolButton3Click has set
 * m_finished. siparis_teslimatAc runs the dialog and passes the rows on only after it was
 * accepted.
 */
#include "stock/lines/tfsiparis_teslimat.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/textroutines.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "stock/barcodes/barcodeentry.h"
#include "stock/lines/deliverycheckmessages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

Tfsiparis_teslimat::Tfsiparis_teslimat(core::Session &session, const platform::Dataset &FdSet, DeliveryCaller FcGelYer,
                                       QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(u"fsiparis_teslimat"_s);
    setWindowTitle(messages::DeliveryCheckCaption);
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    ToolButton3 = new QPushButton(u"Tamam"_s, this);
    ToolButton3->setObjectName(u"ToolButton3"_s);
    ToolButton4 = new QPushButton(u"Çıkış"_s, this);
    ToolButton4->setObjectName(u"ToolButton4"_s);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one of them.
    for (QPushButton *button : {ToolButton3, ToolButton4}) {
        button->setAutoDefault(false);
        toolbar->addWidget(button);
    }
    toolbar->addStretch();
    layout->addLayout(toolbar);

    auto *fields = new QHBoxLayout;
    auto *entries = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    entries->addRow(u"Barkod"_s, Edit1);
    Edit2 = new framework::TaComboEdit(session, this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setXlTable(u"STOK"_s);
    Edit2->setXlKey(u"STOKKOD"_s);
    Edit2->setXlOrder(u"STOKKOD"_s);
    entries->addRow(u"Stok Kodu"_s, Edit2);
    aCalcEdit2 = new framework::TaCalcEdit(this);
    aCalcEdit2->setObjectName(u"aCalcEdit2"_s);
    aCalcEdit2->setDecimals(5);
    // One scan stands for a quantity of 1 unless the user types another; isle goes back to 1 after
    // each row found.
    aCalcEdit2->setValue(1);
    entries->addRow(u"Miktar"_s, aCalcEdit2);
    fields->addLayout(entries);
    auto *buttons = new QVBoxLayout;
    Button1 = new QPushButton(u"Ekle"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"Çıkar"_s, this);
    Button2->setObjectName(u"Button2"_s);
    for (QPushButton *button : {Button1, Button2}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    fields->addLayout(buttons);
    fields->addStretch();
    layout->addLayout(fields);

    // Showing: the caller's lines, quantities in the amounts' decimals.
    m_check.mHesap(session.DBConn, FdSet, FcGelYer);
    const int decimals = session.slot<core::Formats>().CarDec;
    const QString quantities = u",0."_s + core::KarakterTekrar(u'#', decimals);
    for (const char *name : {"MIKTAR", "TESLIMEDILEN", "VERILEN"})
        m_check.dbSiparis.fieldByName(QLatin1String(name)).setDisplayFormat(quantities);
    m_check.dbSiparis.fieldByName(u"TUTAR"_s).setDisplayFormat(u",0.####"_s);
    // The level works directly on the check's list, so changes made by isle need no copying into
    // the grid.
    m_level = std::make_unique<framework::GridLevel>(u"cxGrid1DBTableView1"_s, m_check.dbSiparis);
    const struct
    {
        const char *field;
        const char *caption;
        int width;
        bool summed;
    } columns[] = {{"STBARKOD", "Barkod", 110, false},    {"STOKKOD", "Stok Kodu", 110, false},
                   {"CINSI", "Cinsi", 200, false},        {"MIKTAR", "Miktar", 80, true},
                   {"BIRIM", "Birim", 50, false},         {"TESLIMEDILEN", "Teslim Edilen", 90, true},
                   {"VERILEN", "Verilen", 80, true},      {"TUTAR", "Tutar", 90, true},
                   {"ONAY", "Onay", 40, false}};
    for (const auto &c : columns) {
        framework::GridColumn &column =
            m_level->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        // No cell takes typing; quantities change through isle alone, which keeps ONAY in step
        // with them.
        column.readOnly = true;
        if (c.summed) {
            column.footer = framework::SummaryKind::Sum;
            column.summaryFormat = QLatin1String(c.field) == QLatin1String("TUTAR") ? u",0.####"_s : quantities;
        }
    }
    m_level->options().indicator = true;
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    cxGrid1->setLevel(m_level.get());
    layout->addWidget(cxGrid1, 1);
    resize(900, 520);

    // Wraps a handler so that each signal reaches it through runControlEvent and none calls it
    // directly.
    const auto run = [this](void (Tfsiparis_teslimat::*handler)()) {
        return [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); };
    };
    connect(Button1, &QPushButton::clicked, this, run(&Tfsiparis_teslimat::Button1Click));
    connect(Button2, &QPushButton::clicked, this, run(&Tfsiparis_teslimat::Button2Click));
    connect(ToolButton3, &QPushButton::clicked, this, run(&Tfsiparis_teslimat::ToolButton3Click));
    connect(ToolButton4, &QPushButton::clicked, this, run(&Tfsiparis_teslimat::ToolButton4Click));
    connect(Edit1, &QLineEdit::returnPressed, this, run(&Tfsiparis_teslimat::Edit1KeyDown));
    connect(Edit2, &QLineEdit::returnPressed, this, run(&Tfsiparis_teslimat::Edit2KeyDown));
    // Enter in the quantity does the same as the Ekle button; removing takes a click on Çıkar.
    connect(aCalcEdit2, &QLineEdit::returnPressed, this, run(&Tfsiparis_teslimat::Button1Click));
    Edit1->setFocus();
}

Tfsiparis_teslimat::~Tfsiparis_teslimat()
{
    // The grid is a child widget and is deleted by the base class after the members are gone.
    // Detaching it here keeps it from pointing at a level that no longer exists.
    cxGrid1->setLevel(nullptr);
}

// Gives the live list, not a copy; it is valid as long as the dialog exists.
const platform::Dataset &Tfsiparis_teslimat::FdSet2() const
{
    return m_check.dbSiparis;
}

DeliveryCheck &Tfsiparis_teslimat::check()
{
    return m_check;
}

void Tfsiparis_teslimat::isle(DeliveryCheck::Change change)
{
    const DeliveryCheck::Outcome outcome =
        m_check.isle(m_session.DBConn, Edit1->text(), Edit2->text(), aCalcEdit2->value(), change);
    if (outcome == DeliveryCheck::Outcome::Ignored)
        return;
    // Found also covers a removal that was too large: the row stays as it was, but the fields are
    // reset all the same.
    if (outcome == DeliveryCheck::Outcome::Found) {
        Edit1->clear();
        aCalcEdit2->setValue(1);
        Edit1->setFocus();
    }
    // After Refused this is the only field cleared, so the barcode and quantity remain for
    // correction.
    Edit2->clear();
}

void Tfsiparis_teslimat::Button1Click()
{
    isle(DeliveryCheck::Change::Add);
}

void Tfsiparis_teslimat::Button2Click()
{
    isle(DeliveryCheck::Change::Remove);
}

void Tfsiparis_teslimat::ToolButton3Click()
{
    if (!m_check.finish())
        return;
    // Has to be set before accept, which calls done at once; done would otherwise ask whether to
    // leave and turn the result into a rejection.
    m_finished = true;
    accept();
}

void Tfsiparis_teslimat::ToolButton4Click()
{
    // Leads to done with a rejected result, so the question about leaving appears there.
    reject();
}

void Tfsiparis_teslimat::Edit1KeyDown()
{
    // This only shows the row: nothing is added until the quantity is confirmed. An unknown
    // barcode gives no message here and the focus moves on either way.
    if (const std::optional<ScannedBarcode> scanned = findScannedBarcode(m_session.DBConn, Edit1->text()))
        m_check.locateStock(scanned->stockCode);
    Edit2->setFocus();
}

void Tfsiparis_teslimat::Edit2KeyDown()
{
    m_check.locateStock(Edit2->text());
    aCalcEdit2->setFocus();
}

void Tfsiparis_teslimat::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to the fields (the quantity's adds); it never closes
    // the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Other keys keep their usual effect; Escape rejects the dialog and so reaches the question in
    // done.
    QDialog::keyPressEvent(event);
}

void Tfsiparis_teslimat::done(int result)
{
    // Accepting, rejecting and closing the window all pass through here. Answering anything but
    // yes returns without calling the base class, which leaves the dialog open. A yes yields
    // Rejected even if Accepted came in without m_finished.
    if (result != QDialog::Accepted || !m_finished) {
        if (core::MesajGoster(messages::SureToLeave, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
            return;
        result = QDialog::Rejected;
    }
    QDialog::done(result);
}

void siparis_teslimatAc(core::Session &session, const platform::Dataset &lines, DeliveryCaller caller, QWidget *parent,
                        const std::function<void(const platform::Dataset &FdSet2)> &taken)
{
    // The dialog lives on the stack, and taken runs while it still exists. The dataset it receives
    // belongs to the dialog, so the receiver has to copy what it wants to keep.
    Tfsiparis_teslimat check(session, lines, caller, parent);
    if (check.exec() == QDialog::Accepted)
        taken(check.FdSet2());
}

} // namespace vexa::stock
