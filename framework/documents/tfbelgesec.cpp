/*
 * Settles two paths for an output document: the template to copy and the file to write. The
 * DocumentChooser in the private struct supplies the list's SQL, the template and the naming
 * rules, and FormShow uses it to fill the dialog when it is shown. TamamClick then either reuses
 * the document the record already has under the typed name or lets the chooser register a new one.
 * The outcome stays in cDocPath, cDocName and templatePath(), which the caller reads after the
 * dialog has ended.
 */
#include "framework/documents/tfbelgesec.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/documents/storepaths.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/menuitems.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/turkishtext.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

namespace {

const QString TemplateCaption = QStringLiteral("Şablon Adı :");

} // namespace

// Keeps only a reference to the session, which must therefore outlive the dialog. The dataset is
// declared before the level that is built on it, so it is also destroyed after it.
struct Tfbelgesec::Private
{
    Private(core::Session &s, ChooserRequest request)
        : session(s)
        , chooser(s, std::move(request))
        , list(s.DBConn)
        , level(QStringLiteral("DBGrid1"), list)
    {
    }

    core::Session &session;
    DocumentChooser chooser;
    platform::QueryDataset list;
    GridLevel level;
    QString templatePath;
};

Tfbelgesec::Tfbelgesec(core::Session &session, ChooserRequest request, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session, std::move(request)))
{
    setObjectName(QStringLiteral("fbelgesec"));
    setWindowTitle(QStringLiteral("Belge Seçim"));
    setModal(true);
    resize(560, 360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = newFormToolBar(this, 50);
    btnTamam = addFormButton(ToolBar1, session, "btnTamam", QStringLiteral("    &Tamam     "), 2, QSize(80, 47));
    btnVazgec = addFormButton(ToolBar1, session, "btnVazgec", QStringLiteral("&Vazgeç"), 0, QSize(80, 47));
    connect(btnTamam, &QAction::triggered, this, [this] { runControlEvent([this] { TamamClick(); }); });
    // Cancelling goes straight to reject(), so nothing is registered and cDocPath keeps the value
    // it had.
    connect(btnVazgec, &QAction::triggered, this, &QDialog::reject);
    layout->addWidget(ToolBar1);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(panel);
    auto *caption = new QLabel(QStringLiteral("Dosya Adı"), panel);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    lblSablon = new QLabel(TemplateCaption, panel);
    lblSablon->setObjectName(QStringLiteral("lblSablon"));
    lblSablon->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SpeedButton1 = new QToolButton(panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Şablon Seç"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setAutoRaise(true);
    row->addWidget(caption);
    row->addWidget(Edit1, 1);
    row->addWidget(lblSablon, 1);
    row->addWidget(SpeedButton1);
    layout->addWidget(panel);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { runControlEvent([this] { TamamClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { runControlEvent([this] { SpeedButton1Click(); }); });

    d->level.addColumn(QStringLiteral("DOCNAME"), QStringLiteral("Dosya Adı"), 200);
    d->level.addColumn(QStringLiteral("DOCTITLE"), QStringLiteral("Açıklama"), 200);
    d->level.addColumn(QStringLiteral("DOCPATH"), QStringLiteral("Konumu"), 150);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setLevel(&d->level);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    framework::addMenuItem(*this, *PopupMenu1, QStringLiteral("Dosya Seç"), QString(),
                           QKeySequence(Qt::CTRL | Qt::Key_S), &Tfbelgesec::DosyaSecClick);
    framework::addMenuItem(*this, *PopupMenu1, QStringLiteral("Dosya Aç"), QString(),
                           QKeySequence(Qt::CTRL | Qt::Key_A), &Tfbelgesec::DosyaAcClick);
    PopupMenu1->addSeparator();
    framework::addMenuItem(*this, *PopupMenu1, QStringLiteral("Dosya Sil"), QString(),
                           QKeySequence(Qt::CTRL | Qt::Key_D), &Tfbelgesec::DosyaSilClick);
    if (QTableView *view = DBGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
        // A double click only fills in the name; the dialog stays open until the user confirms.
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { runControlEvent([this] { DosyaSecClick(); }); });
    }
}

Tfbelgesec::~Tfbelgesec()
{
    // The grid goes before the level and the rows it shows.
    delete DBGrid1;
}

QString Tfbelgesec::templatePath() const
{
    return d->templatePath;
}

// Lets a caller that set registerLater register the output through the same chooser, and so for
// the same request, after the dialog has ended.
const DocumentChooser &Tfbelgesec::chooser() const
{
    return d->chooser;
}

platform::QueryDataset &Tfbelgesec::qbelge() const
{
    return d->list;
}

void Tfbelgesec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would put the request's template back over one the user
    // has chosen.
    if (!event->spontaneous())
        runControlEvent([this] { FormShow(); });
}

void Tfbelgesec::FormShow()
{
    paintInContentColour(d->session, *this);
    GridRenkAyarla(d->session, &d->level);
    // The grid is rebuilt after the level has got its colours.
    DBGrid1->rebuild();
    ResimAta(d->session, 89, SpeedButton1);
    // If the chooser has no statement, the list stays closed. That is a normal state, and the
    // commands test isActive() for it before they read a field.
    d->list.close();
    if (const std::optional<SqlStatement> statement = d->chooser.listStatement()) {
        d->list.setSql(statement->sql, statement->params);
        openListQuery(d->list);
    }
    setTemplate(d->chooser.templatePath());
}

// Keeps path, label and tooltip in step, so the template should be changed only through here. The
// label shows the file name alone: /templates/offer.doc gives "Şablon Adı : offer.doc", and an
// empty path leaves the bare caption.
void Tfbelgesec::setTemplate(const QString &path)
{
    d->templatePath = path;
    lblSablon->setToolTip(path);
    lblSablon->setText(path.isEmpty() ? TemplateCaption
                                      : TemplateCaption + QLatin1Char(' ') + QFileInfo(path).fileName());
}

void Tfbelgesec::SpeedButton1Click()
{
    // The file dialog starts at the current template, and cancelling it keeps that template.
    const QString chosen
        = dialogService().openFileName({QStringLiteral("Şablon Seç"), d->templatePath, d->chooser.templateFilter()});
    if (!chosen.isEmpty())
        setTemplate(chosen);
}

// Copies the name and nothing more. That the document gets overwritten follows in TamamClick,
// which finds the row again by this name, so editing the text afterwards undoes the choice.
void Tfbelgesec::DosyaSecClick()
{
    if (d->list.isActive() && !d->list.isEmpty())
        Edit1->setText(d->list.fieldByName(QStringLiteral("DOCNAME")).asString());
}

void Tfbelgesec::DosyaAcClick()
{
    if (d->list.isActive())
        Dokuman_Ac(d->session, d->list);
}

void Tfbelgesec::DosyaSilClick()
{
    // isActive() is tested first, so that a list without a statement is never asked for its rows
    // and the question appears only when there is a row to delete.
    if (!d->list.isActive() || d->list.isEmpty()
        || core::MesajGoster(QStringLiteral("Dosyayı listeden silmek istediğinize emin misiniz"),
                             QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
            != core::mesajSonucu::Evet)
        return;
    removeDocumentRow(d->session, d->list.fieldByName(QStringLiteral("DOCNO")).value());
    // Closing and opening runs the same SQL again, so the deleted row disappears; the former
    // position is not restored.
    d->list.close();
    openListQuery(d->list);
}

// Ends the dialog in one of three ways: no name, a document the record already has, or a new
// output. A refused name leaves it open for another try.
void Tfbelgesec::TamamClick()
{
    const QString typed = Edit1->text().trimmed();
    // An empty name still ends in OK, with nothing registered and cDocPath left as it was, so the
    // caller must be ready for an accepted dialog without a path.
    if (typed.isEmpty()) {
        accept();
        return;
    }
    const QString name = d->chooser.outputName(typed);
    // The check looks at the name as the chooser completed it, not at the typed text, since the
    // completed name is the one the file would get.
    if (d->chooser.isTemplateName(name)) {
        core::UyariGoster(QStringLiteral("Dosya adı olarak bir şablon adı belirtilmiş"));
        return;
    }
    // A document the record has already is written over where it lies.
    if (d->list.isActive()) {
        // The column index is looked up once, because valueAt wants an index and the loop visits
        // many rows.
        const int nameField = d->list.fieldByName(QStringLiteral("DOCNAME")).index();
        // Rows count from 1, so the last one is recordCount() itself. The first match wins if a
        // name occurs twice.
        for (int r = 1; r <= d->list.recordCount(); ++r) {
            if (platform::turkish::compare(d->list.valueAt(r, nameField).toString().trimmed(), name) != 0)
                continue;
            // Dokuman_Klasor works on the dataset's current row, so the cursor has to be on the
            // match before the call.
            d->list.setRecNo(r);
            const QString folder = Dokuman_Klasor(d->session, d->list);
            // The path takes the name as stored in the row, not the typed one, so the existing
            // file is hit. If the folder is unknown the path is empty, and the dialog is accepted
            // all the same.
            cDocPath = folder.isEmpty()
                ? QString()
                : QDir(folder).filePath(documentBaseName(d->list.valueAt(r, nameField).toString()));
            accept();
            return;
        }
    }
    // Reached only when no row matched, so a filled cDocName tells the caller that it still has to
    // register the output. With registerLater set and the name offer.doc, cDocName becomes
    // offer.doc, cDocPath gets the path and no row is inserted; otherwise the row is inserted now
    // and cDocName stays empty.
    if (registerLater)
        cDocName = name;
    cDocPath = d->chooser.registerOutput(name, registerLater ? DocumentRow::NotInserted : DocumentRow::Inserted).storedPath;
    accept();
}

} // namespace vexa::framework
