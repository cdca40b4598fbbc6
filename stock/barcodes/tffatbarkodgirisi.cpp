/*
 * Runs a modal dialog that turns scanned or typed barcodes into lines of the calling document.
 * Each text change looks the barcode up to show its stock code, and Enter or the add button looks
 * it up again and passes the match to the sink with the quantity. Found or not, the fields are
 * then reset so that the next scan can follow at once. The session and the sink are held by
 * reference and must outlive the dialog.
 */
#include "stock/barcodes/tffatbarkodgirisi.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/widgets/controlevent.h"
#include "stock/barcodes/barcodeentry.h"
#include "stock/barcodes/barcodesmessages.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

Tffatbarkodgirisi::Tffatbarkodgirisi(core::Session &session, DocumentLineSink &sink, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_sink(sink)
{
    setObjectName(u"ffatbarkodgirisi"_s);
    setWindowTitle(u"Barkod Girişi"_s);
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    ToolButton1 = new QPushButton(u"        Çıkış       "_s, this);
    ToolButton1->setObjectName(u"ToolButton1"_s);
    // In a QDialog, Enter in a line edit also clicks an auto-default button. Left on, it could
    // close the dialog after a scan, or on the add button run the handler a second time beside
    // returnPressed.
    ToolButton1->setAutoDefault(false);
    toolbar->addWidget(ToolButton1);
    toolbar->addStretch();
    layout->addLayout(toolbar);
    auto *fields = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    fields->addRow(u"Barkod"_s, Edit1);
    edtMiktar = new QDoubleSpinBox(this);
    edtMiktar->setObjectName(u"edtMiktar"_s);
    // Negative quantities are accepted. The range and the decimals are set before the value,
    // because the spin box clamps and rounds a value as it is set.
    edtMiktar->setRange(-1e9, 1e9);
    edtMiktar->setDecimals(session.slot<core::Formats>().StkMikDec);
    edtMiktar->setValue(1);
    fields->addRow(u"Miktar"_s, edtMiktar);
    lblStokkod = new QLabel(this);
    lblStokkod->setObjectName(u"lblStokkod"_s);
    fields->addRow(u"Stokkod"_s, lblStokkod);
    layout->addLayout(fields);
    JvImgBtn1 = new QPushButton(u"Ekle"_s, this);
    JvImgBtn1->setObjectName(u"JvImgBtn1"_s);
    JvImgBtn1->setAutoDefault(false);
    layout->addWidget(JvImgBtn1, 0, Qt::AlignRight);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(StatusBar1);
    resize(420, 200);

    // textChanged also fires for changes made in code, so the clear() in resetFields comes through
    // here too.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { framework::runControlEvent([this] { Edit1Change(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { framework::runControlEvent([this] { JvImgBtn1Click(); }); });
    connect(JvImgBtn1, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { JvImgBtn1Click(); }); });
    connect(ToolButton1, &QPushButton::clicked, this, &QDialog::accept);
    Edit1->setFocus();
}

// Runs a database lookup at every change of the text. A partly typed code that matches nothing
// leaves the label blank and gives no message.
void Tffatbarkodgirisi::Edit1Change()
{
    const std::optional<ScannedBarcode> scanned = findScannedBarcode(m_session.DBConn, Edit1->text());
    lblStokkod->setText(scanned ? scanned->stockCode : QString());
}

void Tffatbarkodgirisi::JvImgBtn1Click()
{
    const QString barcode = Edit1->text();
    // The lookup is repeated for the text as it stands now, so adding does not depend on what the
    // label shows.
    const std::optional<ScannedBarcode> scanned = findScannedBarcode(m_session.DBConn, barcode);
    if (!scanned) {
        StatusBar1->setText(barcode + messages::BarcodeNotFound);
        resetFields();
        return;
    }
    addScannedBarcode(m_sink, barcode, *scanned, edtMiktar->value());
    // Reached once the sink call has returned; if that call throws, the message is not shown and
    // the fields keep their contents.
    StatusBar1->setText(scanned->stockCode + messages::AddedToDocument);
    resetFields();
}

// Clearing a non-empty barcode triggers Edit1Change, which refreshes the stock code label, so the
// label needs no reset here.
void Tffatbarkodgirisi::resetFields()
{
    Edit1->clear();
    edtMiktar->setValue(1);
    Edit1->setFocus();
}

// exec() blocks until the dialog closes, which is why it can live on the stack and borrow the
// sink.
void fatbarkodgirisiAc(core::Session &session, DocumentLineSink &sink, QWidget *parent)
{
    Tffatbarkodgirisi dialog(session, sink, parent);
    dialog.exec();
}

} // namespace vexa::stock
