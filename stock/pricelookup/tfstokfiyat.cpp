/*
 * Shows the price, balance and picture of one item looked up by code or barcode. The constructor
 * builds the whole form in code; both search buttons, and Return in their fields, lead to StokAra,
 * which stores the answer in the private state and fills the read-only fields from it. The card
 * button and F8 open the item of that stored answer, not of the text currently typed. mastershow
 * has to follow construction, as it supplies the one caption that depends on the session.
 */
#include "stock/pricelookup/tfstokfiyat.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/documents/documentstore.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/displayformatter.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "stock/cards/tfstok.h"
#include "stock/pricelookup/pricelookup.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// Builds the pattern from the decimals: 2 gives ",0.00" and 0 gives ",0.".
QString grouped(double value, int decimals)
{
    return platform::DisplayFormatter::formatNumber(value, u",0."_s + QString(decimals, u'0'));
}

/// The file of the item's first JPEG document; empty without one, or when
/// the file is no longer there.
QString firstPicture(core::Session &session, const QString &stockCode)
{
    platform::QueryDataset documents(session.DBConn);
    // Lowering the name lets PHOTO.JPG match, while photo.jpeg does not. The whole record is read
    // because Dokuman_Klasor takes the dataset to find the folder.
    documents.setSql(u"SELECT * FROM BELGE WHERE STOKKOD = :STOKKOD AND LOWER(DOCNAME) LIKE '%.jpg' ORDER BY DOCNO LIMIT 1"_s,
                     {{u"STOKKOD"_s, stockCode}});
    documents.open();
    if (documents.isEmpty())
        return {};
    const QString file = QDir(framework::Dokuman_Klasor(session, documents))
                             .filePath(documents.fieldByName(u"DOCNAME"_s).asString());
    return QFileInfo::exists(file) ? file : QString();
}

} // namespace

struct TfStokFiyat::Private
{
    // Starts with found false, so the card button does nothing before the first successful
    // look-up.
    PriceLookup found;
};

TfStokFiyat::TfStokFiyat(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fStokFiyat"_s);
    setWindowTitle(u"Stok Fiyat Bilgisi"_s);
    resize(900, 420);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QToolBar *bar = framework::newFormToolBar(this, 50);
    column->addWidget(bar);
    ToolButton8 = framework::addFormButton(bar, session, "ToolButton8", u"       Çıkış        "_s, 0, QSize(110, 44));
    connect(ToolButton8, &QAction::triggered, this, &QWidget::close);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 12, 12, 12);
    column->addLayout(row);
    column->addStretch(1);
    auto *grid = new QGridLayout;
    row->addLayout(grid);
    row->addStretch(1);
    // The next free grid row. place() advances it, so line - 1 below is the row just filled: Edit1
    // goes to row 0, line becomes 1, and Button1 lands beside it in row 0.
    int line = 0;
    const auto place = [&](QLineEdit *e, const char *name, const QString &caption, QLabel **label = nullptr) {
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(280);
        auto *l = new QLabel(caption, this);
        grid->addWidget(l, line, 0);
        grid->addWidget(e, line, 1);
        ++line;
        if (label)
            *label = l;
        return e;
    };
    const auto edit = [&](const char *name, const QString &caption, QLabel **label = nullptr) {
        return place(new QLineEdit(this), name, caption, label);
    };
    const auto button = [&](const char *name, const QString &caption, void (TfStokFiyat::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // The handler is captured by value because the connection outlives this lambda and its
        // parameters. runControlEvent wraps the call as for the other controls here.
        connect(b, &QPushButton::clicked, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
        return b;
    };
    Edit1 = new framework::TaComboEdit(session, this);
    Edit1->setXlTable(u"STOK"_s);
    Edit1->setXlKey(u"STOKKOD"_s);
    Edit1->setXlOrder(u"STOKKOD"_s);
    place(Edit1, "Edit1", u"Stok Kodu"_s);
    Button1 = button("Button1", u"Ara"_s, &TfStokFiyat::Button1Click);
    grid->addWidget(Button1, line - 1, 2);
    Edit10 = edit("Edit10", u"Stok Barkod"_s);
    Button3 = button("Button3", u"Ara"_s, &TfStokFiyat::Button3Click);
    grid->addWidget(Button3, line - 1, 2);
    Edit2 = edit("Edit2", u"Stok Adı"_s);
    Edit3 = edit("Edit3", u"Satış Fiyatı"_s);
    // Made without place(), as it has no caption and shares the row of Edit3, in the third column.
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(u"Edit4"_s);
    Edit4->setFixedWidth(80);
    grid->addWidget(Edit4, line - 1, 2);
    Edit5 = edit("Edit5", u"Kdv"_s);
    Edit6 = edit("Edit6", u"Kur"_s);
    // The caption stays empty here and its label is kept in Label7, for mastershow to fill with
    // the local currency.
    Edit7 = edit("Edit7", QString(), &Label7);
    Edit8 = edit("Edit8", u"Kdv'li Fiyatı"_s);
    Edit9 = edit("Edit9", u"Stok Bakiye"_s);
    Button2 = button("Button2", u"Stok Kart (F8)"_s, &TfStokFiyat::Button2Click);
    // Uses line itself, not line - 1, so the button gets a new row below the last field.
    grid->addWidget(Button2, line, 1);
    // Has to come after the fields are created. The name and the currency keep the default
    // alignment, being text; the figures are set to the right.
    for (QLineEdit *result : {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9}) {
        result->setReadOnly(true);
        if (result != Edit2 && result != Edit4)
            result->setAlignment(Qt::AlignRight);
    }
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { framework::runControlEvent([this] { Button1Click(); }); });
    connect(Edit10, &QLineEdit::returnPressed, this, [this] { framework::runControlEvent([this] { Button3Click(); }); });

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setFixedSize(320, 320);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->hide();
    row->addWidget(Image1);

    auto *card = new QAction(u"Stok Kartı"_s, this);
    card->setObjectName(u"StokKart1"_s);
    card->setShortcut(QKeySequence(Qt::Key_F8));
    // Lets F8 work while the focus is in one of the form's fields; the plain widget context would
    // need the focus on the form itself.
    card->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(card);
    // Offers the form's actions, here the stock card, in the right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(card, &QAction::triggered, this, [this] { framework::runControlEvent([this] { Button2Click(); }); });
}

TfStokFiyat::~TfStokFiyat() = default;

const PriceLookup &TfStokFiyat::found() const
{
    return d->found;
}

void TfStokFiyat::mastershow()
{
    Label7->setText(session().slot<core::Formats>().DovKod1 + u" Fiyatı"_s);
}

void TfStokFiyat::StokAra(LookupBy cTip, const QString &cStok)
{
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function. The answer replaces the stored one even when no card was found, so the card
    // button cannot open the previous item.
    d->found = stock::StokAra(session(), cTip, cStok.trimmed());
    const PriceLookup &p = d->found;
    const core::Formats &formats = session().slot<core::Formats>();
    Edit2->setText(p.CINSI);
    Edit3->setText(grouped(p.SATFIYAT, formats.CarDec));
    Edit4->setText(p.SATPCNS);
    Edit5->setText(grouped(p.KDV, 0));
    Edit6->setText(grouped(p.rate, formats.CarDec));
    Edit7->setText(grouped(p.localPrice, formats.CarDec));
    Edit8->setText(grouped(p.localPriceWithVat, formats.CarDec));
    Edit9->setText(grouped(p.balance, formats.StkMikDec));
    // An empty path or an unreadable file gives a null pixmap, which hides the label below, so the
    // previous item's picture does not stay beside the new figures.
    const QString picture = p.found ? firstPicture(session(), p.STOKKOD) : QString();
    const QPixmap image(picture);
    Image1->setVisible(!image.isNull());
    // Fits the picture into the 320 × 320 label with its proportions kept: 640 × 480 becomes 320 ×
    // 240, and a smaller picture is enlarged.
    if (!image.isNull())
        Image1->setPixmap(image.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfStokFiyat::Button1Click()
{
    StokAra(LookupBy::Code, Edit1->text());
}

void TfStokFiyat::Button3Click()
{
    StokAra(LookupBy::Barcode, Edit10->text());
}

void TfStokFiyat::Button2Click()
{
    if (!d->found.found)
        return;
    // Takes the code from the answer, since after a barcode search the typed text is not the stock
    // code.
    stokKartAc(session(), d->found.STOKKOD);
}

void TfStokFiyat::keyPressEvent(QKeyEvent *event)
{
    // Escape ends here and is not passed to the base, as the form is already closing.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfBaseForm::keyPressEvent(event);
}

TfStokFiyat *stokfiyatAc(core::Session &session)
{
    auto *form = new TfStokFiyat(session);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::stock
