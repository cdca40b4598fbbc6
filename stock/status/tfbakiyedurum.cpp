/*
 * Shows the balance of one stock card in a small tool window that closes on a timer. The
 * constructor does nearly all the work: it fills a memory dataset with at most one row, shows it
 * through a grid level, restores the window's position and starts the timer. A mouse press in the
 * grid stops the timer through the event filter, and closing writes the position back for the next
 * opening. BakiyeDurumAc settles which code is shown before it creates the window.
 */
#include "stock/status/tfbakiyedurum.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/desktop/formpositions.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

struct TfBakiyeDurum::Private
{
    core::Session &session;
    // The level is built on this dataset, so durum must stay declared before it; members are
    // destroyed in reverse order, which takes the level down first.
    platform::MemoryDataset durum;
    framework::GridLevel level{u"cxGrid1DBTableView1"_s, durum};

    explicit Private(core::Session &s) : session(s) {}
};

TfBakiyeDurum::TfBakiyeDurum(core::Session &session, const QString &stockCode, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fBakiyeDurum"_s);
    setWindowTitle(u"Bakiye Bilgisi"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 90);

    platform::MemoryDataset &rows = d->durum;
    rows.addField(u"TARIH"_s, platform::FieldType::DateTime);
    rows.addField(u"KOD"_s, platform::FieldType::Text, 100);
    rows.addField(u"ACIKLAMA"_s, platform::FieldType::Text, 100);
    rows.addField(u"BAKIYE"_s, platform::FieldType::Float);
    rows.addField(u"DURUM"_s, platform::FieldType::Text, 1);
    // Two decimals, for example, make the pattern ",0.00".
    rows.fieldByName(u"BAKIYE"_s).setDisplayFormat(u",0."_s + QString(session.slot<core::Formats>().StkMikDec, u'0'));
    d->level.addColumn(u"BAKIYE"_s, u"Bakiye"_s, 100);
    d->level.addColumn(u"DURUM"_s, u" "_s, 20);
    d->level.addColumn(u"KOD"_s, u"Kod"_s, 110);
    d->level.addColumn(u"ACIKLAMA"_s, u"Açıklama"_s, 180);

    rows.open();
    platform::Query q(session.DBConn, u"SELECT STOKKOD, CINSI, XSTOKBAKIYE FROM STOKDURUM_VIEW WHERE STOKKOD = :STOKKOD"_s);
    q.bind(u"STOKKOD"_s, stockCode).exec();
    // An unknown code leaves the dataset open but empty, and the window still appears with an
    // empty grid.
    if (q.next()) {
        rows.append();
        rows.fieldByName(u"TARIH"_s).setValue(QDateTime::currentDateTime());
        rows.fieldByName(u"KOD"_s).setValue(q.text(u"STOKKOD"_s));
        rows.fieldByName(u"ACIKLAMA"_s).setValue(q.text(u"CINSI"_s));
        rows.fieldByName(u"BAKIYE"_s).setValue(q.number(u"XSTOKBAKIYE"_s));
        rows.post();
    }
    rows.first();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1);
    cxGrid1->setLevel(&d->level);
    // Mouse presses in an item view arrive at its viewport, so a filter on the view itself would
    // miss them.
    if (QTableView *view = cxGrid1->view(d->level))
        view->viewport()->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setSingleShot(true);
    Timer1->setInterval(ClosingDelay);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    // Without a stored position the window opens at the mouse pointer.
    framework::runControlEvent([this] {
        if (!framework::FormPozisyonOku(d->session, *this, QString()))
            move(QCursor::pos());
    });
    // Started last, so the time spent on the query and the layout is not taken from the delay.
    Timer1->start();
}

TfBakiyeDurum::~TfBakiyeDurum()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::MemoryDataset &TfBakiyeDurum::durum() const
{
    return d->durum;
}

bool TfBakiyeDurum::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the grid keeps the window until the user closes it.
    if (event->type() == QEvent::MouseButtonPress)
        Timer1->stop();
    // The press is passed on, so the grid still handles the click that stopped the timer.
    return QWidget::eventFilter(watched, event);
}

void TfBakiyeDurum::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    // The position goes in as top before left, hence y() before x().
    framework::runControlEvent(
        [this] { framework::FormPozisyonYaz(d->session, objectName(), QString(), y(), x(), width(), height()); });
    QWidget::closeEvent(event);
}

TfBakiyeDurum *BakiyeDurumAc(core::Session &session, const QString &stockCode, const platform::Dataset *rows)
{
    QString code = stockCode.trimmed();
    // The dataset is consulted only for a blank code, and must be open and hold a row before its
    // field is read.
    if (code.isEmpty() && rows && rows->isActive() && !rows->isEmpty())
        if (const platform::Field *field = rows->findField(u"STOKKOD"_s))
            code = field->asString();
    // This covers both a blank argument and a blank or missing field; callers must expect nullptr.
    if (code.isEmpty())
        return nullptr;
    auto *window = new TfBakiyeDurum(session, code);
    window->show();
    return window;
}

} // namespace vexa::stock
