/*
 * Shows a modal grid of print designs for one code and kind, and turns toolbar clicks, keys and
 * double clicks into editing, copying, printing or choosing a default. The code and kind arrive
 * through setDocument or the public fields, and the first real show runs FormShow, which loads the
 * rows through openList. Handlers read the current row of that dataset, act on it, and call
 * openList again after a change so that the grid matches the table. The dataset, the grid level
 * and the grid depend on each other in that order, which fixes how they are built and torn down.
 */
#include "printing/designs/tfrapharm_maslis.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/formkeys.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "printing/designs/designrows.h"
#include "printing/designs/designstore.h"
#include "printing/designs/tfrapharm_frm.h"
#include "printing/designs/tfrapharm_lst.h"
#include "printing/engine/documentprint.h"
#include "printing/printingmessages.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::printing {

using namespace Qt::StringLiterals;

namespace {

// Index of the DEFRAP column, which holds as long as the constructor adds that column first.
constexpr int DefaultColumn = 0;

/// Draws the "Def" column: the check mark, centred, on the default design's
/// row; nothing on the others.
class DefaultMarkDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The delegate is set on the whole view, so cells of other columns are passed on to the
    // standard painting.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != DefaultColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The flag has to be read before the text is cleared. The cell is then drawn with empty
        // text, which keeps its background and selection but not the stored letter: "E" gives a
        // mark, any other value an empty cell.
        const bool isDefault = cell.text.trimmed() == u"E"_s;
        cell.text.clear();
        QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        if (!isDefault)
            return;
        QStyleOptionViewItem mark = cell;
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &cell, cell.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &cell, cell.widget));
        // The mark gets the style's own indicator size and is centred in the full cell, for
        // instance a 13 by 13 mark in a 30 by 21 cell.
        mark.rect = QStyle::alignedRect(cell.direction, Qt::AlignCenter, size, option.rect);
        // The style chooses the checked look from these flags, so Off is removed as On is set.
        mark.state = (cell.state & ~QStyle::State_Off) | QStyle::State_On;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &mark, painter, cell.widget);
    }
};

} // namespace

struct Tfrapharm_maslis::Private
{
    explicit Private(core::Session &s)
        : rows(s.DBConn)
        , level(u"cxGrid1DBTableView1"_s, rows)
    {
    }

    // Declared before the level because the level is constructed with a reference to it; members
    // are destroyed in reverse, so the level goes first.
    platform::QueryDataset rows;
    framework::GridLevel level;
    DefaultMarkDelegate *marks = nullptr;
};

Tfrapharm_maslis::Tfrapharm_maslis(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"frapharm_maslis"_s);
    setWindowTitle(u"Rapor Listesi"_s);
    resize(430, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const auto button = [&](const char *name, const QString &caption, int image) {
        return framework::addFormButton(ToolBar1, session, name, caption, image, QSize(90, 47));
    };
    ToolButton1 = button("ToolButton1", u"Düzelt"_s, 2);
    ToolButton2 = button("ToolButton2", u"Farklı Kaydet"_s, 3);
    ToolButton3 = button("ToolButton3", u"Çıkış"_s, 5);
    // Each action is paired with its member function, and the call goes through runControlEvent,
    // as do the grid's double click and the keys.
    for (const auto &[action, handler] : {std::pair{ToolButton1, &Tfrapharm_maslis::ToolButton1Click},
                                          std::pair{ToolButton2, &Tfrapharm_maslis::ToolButton2Click},
                                          std::pair{ToolButton3, &Tfrapharm_maslis::ToolButton3Click}})
        connect(action, &QAction::triggered, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
    layout->addWidget(ToolBar1);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
    d->level.addColumn(u"DEFRAP"_s, u"Def"_s, 30);
    d->level.addColumn(u"SADI"_s, u"Rapor Adı"_s, 300);
    d->level.addColumn(u"RAPNO"_s, u"No"_s, 40);
    // Made after the grid, so that it outlives the grid's views.
    d->marks = new DefaultMarkDelegate(this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(u"  F5 - Def.Rapor"_s, StatusBar1));
    layout->addWidget(StatusBar1);

    // Installed on the application so that keys are seen before the focused child gets them;
    // eventFilter then narrows them down to this dialog.
    qApp->installEventFilter(this);
}

Tfrapharm_maslis::~Tfrapharm_maslis()
{
    // The filter is removed first because eventFilter uses cxGrid1, which is about to be deleted.
    // Left to Qt, the grid would go only in the base class destructor, after the members it
    // depends on.
    qApp->removeEventFilter(this);
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

void Tfrapharm_maslis::setDocument(const framework::PrintListRequest &request)
{
    // The whole request is kept for printing, while code and kind are also copied to the public
    // fields, which the query reads.
    m_document = request;
    Rkodu = request.FRkodu;
    cSecdiz = request.FcSecDiz;
}

framework::PrintListRequest Tfrapharm_maslis::document() const
{
    // Starts from the stored request but lets the public fields win, so a code or kind set
    // directly on the dialog also reaches the engines and editors.
    framework::PrintListRequest r = m_document;
    r.FRkodu = Rkodu;
    r.FcSecDiz = cSecdiz;
    // The dialogs of a print stand over the list.
    if (!r.FSenderForm)
        r.FSenderForm = const_cast<Tfrapharm_maslis *>(this);
    return r;
}

platform::QueryDataset &Tfrapharm_maslis::raphar_mlist() const
{
    return d->rows;
}

void Tfrapharm_maslis::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // must not reload the list or lose the current row.
    if (!event->spontaneous())
        framework::runControlEvent([this] { FormShow(); });
}

void Tfrapharm_maslis::FormShow()
{
    framework::paintInContentColour(m_session, *this);
    framework::GridRenkAyarla(m_session, &d->level);
    if (!dizname.trimmed().isEmpty())
        setWindowTitle(dizname);
    openList();
}

void Tfrapharm_maslis::openList(const QString &number)
{
    // Every master of the code and kind the user's authorisation codes allow.
    const platform::SqlCondition listed = platform::SqlCondition::equals(u"RKODU"_s, Rkodu) && isMasterRow()
                                          && platform::SqlCondition::equals(u"SECDIZ"_s, cSecdiz)
                                          && core::YetkiKoduFiltre(m_session, QString());
    // The previous result is closed before the SQL is replaced. The condition supplies both the
    // WHERE text and its parameters, so the two have to come from the same object.
    platform::QueryDataset &rows = d->rows;
    rows.close();
    rows.setSql(u"SELECT * FROM YRAPHAR"_s + listed.where() + u" ORDER BY RKODU, RAPNO"_s, listed.params());
    framework::openListQuery(rows);
    // Puts the cursor back on the design the user was working with; without a number, as on first
    // show, no row is searched for.
    if (!number.isEmpty())
        rows.locate(u"RAPNO"_s, number, platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
    // The level is attached after the query is open, and the view is fetched from the grid
    // afterwards, since delegate, header and signal belong to that view.
    cxGrid1->setLevel(&d->level);
    if (QTableView *view = cxGrid1->view(d->level)) {
        view->setItemDelegate(d->marks);
        view->horizontalHeader()->setStretchLastSection(false);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { cxGrid1DBTableView1DblClick(); }); });
        view->setFocus();
    }
}

bool Tfrapharm_maslis::hasRows() const
{
    // Every handler that reads the current row checks this first, so a closed or empty list makes
    // it do nothing.
    return d->rows.isActive() && !d->rows.isEmpty();
}

QString Tfrapharm_maslis::current(const char *field) const
{
    // Trimmed so that padded column values still compare equal to the kind constants.
    return d->rows.fieldByName(QLatin1String(field)).asString().trimmed();
}

void Tfrapharm_maslis::ToolButton1Click()
{
    if (!hasRows())
        return;
    // Kind and number are copied out before an editor runs; the number is needed afterwards to
    // find the same row in the reloaded list.
    const QString kind = current("SECDIZ");
    const QString number = current("RAPNO");
    if (kind == FormKind) {
        // A refused right leaves before the editor is built, and the list is not reloaded because
        // nothing can have changed.
        if (!core::IslemYetkisi(m_session, u"M_YTK"_s, u"YTK_FORMDIZAYN"_s, core::Notify::Show))
            return;
        Tfrapharm_frm editor(m_session, document(), this);
        editor.Rkodu = current("RKODU");
        editor.Rapno = number;
        editor.exec();
    } else if (kind == ReportKind) {
        if (!core::IslemYetkisi(m_session, u"M_YTK"_s, u"YTK_RAPORDIZAYN"_s, core::Notify::Show))
            return;
        core::notYetAvailable();
        return;
    } else if (kind == ListKind) {
        Tfrapharm_lst editor(m_session, this);
        editor.cCaption = dizname;
        editor.SenderForm = this;
        editor.Rkodu = current("RKODU");
        editor.Rapno = number;
        editor.Secdiz = kind;
        editor.exec();
    } else {
        return;
    }
    // The editor may have renamed, added or deleted designs.
    openList(number);
}

void Tfrapharm_maslis::ToolButton2Click()
{
    if (!hasRows())
        return;
    QString value;
    QString answer;
    // Asks until the answer is a valid design number. An empty answer ends the whole action
    // without copying, while an invalid one shows the message and asks again.
    for (;;) {
        answer = framework::u4InputBox(messages::CopyCaption, messages::CopyPrompt, value);
        if (answer.isEmpty())
            return;
        if (isDesignNumber(answer))
            break;
        core::UyariGoster(messages::TwoDigitNumber);
    }
    DesignStore(m_session).copyDesign(current("SECDIZ"), current("RKODU"), current("RAPNO"), answer);
    // The dataset has not moved, so this is still the source design's number, and the list reopens
    // on the source and not on the new copy.
    openList(current("RAPNO"));
}

void Tfrapharm_maslis::ToolButton3Click()
{
    accept();
}

void Tfrapharm_maslis::cxGrid1DBTableView1DblClick()
{
    if (!hasRows())
        return;
    const QString kind = current("SECDIZ");
    if (kind == FormKind) {
        // The document type of the request picks the engine. Both engines get the request from
        // document() together with the number of the current row.
        switch (m_document.FDokumTipi) {
        case framework::TDokumTipleri::dtForm: FormBasim(m_session, documentPrint(document(), current("RAPNO"))); break;
        case framework::TDokumTipleri::dtExcel: ExcelDokum(m_session, excelDocument(document(), current("RAPNO"))); break;
        case framework::TDokumTipleri::dtWord: break;
        }
    } else if (kind == ReportKind) {
        core::notYetAvailable();
    } else {
        // A list layout has nothing to print here, so it goes to the editor; ToolButton1Click
        // checks the kind again and ignores an unknown one.
        ToolButton1Click();
    }
}

void Tfrapharm_maslis::setDefaultDesign()
{
    if (!hasRows())
        return;
    // Read before the reload, which closes the dataset the number comes from.
    const QString number = current("RAPNO");
    DesignStore(m_session).setDefault(current("SECDIZ"), current("RKODU"), number);
    openList(number);
}

bool Tfrapharm_maslis::eventFilter(QObject *watched, QEvent *event)
{
    // A null result means the event is not a key for this dialog, and returning false lets it
    // travel on untouched.
    QKeyEvent *key = framework::previewedKey(*this, watched, event);
    if (!key)
        return false;
    // Focus normally sits in a child of the grid, such as its view, so descendants count as well
    // as the grid itself.
    const bool inGrid = watched == cxGrid1 || cxGrid1->isAncestorOf(static_cast<QWidget *>(watched));
    // Stays null for keys without a meaning here, which are then passed on. Esc and F3 work
    // anywhere in the dialog, F5 and Enter only in the grid: Enter on a row runs the double click
    // handler, but elsewhere it keeps its usual effect. Ctrl+Delete in the grid is swallowed with
    // no handler run.
    void (Tfrapharm_maslis::*handler)() = nullptr;
    if (key->key() == Qt::Key_Escape)
        handler = &Tfrapharm_maslis::ToolButton3Click;
    else if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier)
        handler = &Tfrapharm_maslis::ToolButton1Click;
    else if (inGrid && key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier)
        handler = &Tfrapharm_maslis::setDefaultDesign;
    else if (inGrid && framework::isEnter(*key))
        handler = &Tfrapharm_maslis::cxGrid1DBTableView1DblClick;
    else if (inGrid && key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier)
        return true;
    if (!handler)
        return false;
    // The handler runs before true is returned, so the focused widget never sees the key.
    framework::runControlEvent([this, handler] { (this->*handler)(); });
    return true;
}

void rapharmMaslisAc(core::Session &session, const framework::PrintListRequest &request)
{
    // Lives on the stack for the length of exec(), with the requesting form as parent so that it
    // stands over it.
    Tfrapharm_maslis list(session, request.FSenderForm);
    list.setDocument(request);
    list.exec();
}

} // namespace vexa::printing
