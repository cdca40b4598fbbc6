/*
 * Shows the rows of BELGE in a window where the user opens, adds, edits and deletes stored
 * documents. The constructor builds buttons, grid and context menu around one dataset kept in the
 * private struct; FormShow gives that dataset its SQL and opens it, and the commands then act on
 * its current row. Additions by dialog, template or drop go through the store routines and end in
 * reopenAtLast, while a deletion or a closed properties form ends in refreshCurrentRow. Keys
 * arrive through an event filter on the application, installed by the constructor and removed by
 * the destructor.
 */
#include "framework/documents/tfbelge.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/documents/documentdropgrid.h"
#include "framework/documents/documentstore.h"
#include "framework/documents/storepaths.h"
#include "framework/documents/tfbelgef.h"
#include "framework/forms/formkeys.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/menuitems.h"
#include "framework/frameworkparameters.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/controlevent.h"

#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/dberror.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

namespace {

const QString Warning = QStringLiteral("Uyarı");

// Any result other than Evet counts as a no, so a deletion needs an explicit yes.
bool askedYes(const QString &question)
{
    return core::MesajGoster(question, Warning, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

} // namespace

// The level is built on the dataset, so list has to stay declared before level: members are
// constructed in this order and destroyed in reverse, which lets the level go first.
struct Tfbelge::Private
{
    explicit Private(core::Session &s)
        : list(s.DBConn)
        , level(QStringLiteral("cxGrid1DBTableView1"), list)
    {
    }

    platform::QueryDataset list;
    GridLevel level;
};

Tfbelge::Tfbelge(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fbelge"));
    setWindowTitle(QStringLiteral("Döküman Yönetimi"));
    // close() also destroys the window, so whoever keeps a pointer to it must notice when it goes;
    // TfBelgeF does so with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = newFormToolBar(this, 50);
    btnCikis = addFormButton(ToolBar1, session, "btnCikis", QStringLiteral("     Çıkış     "), 0, QSize(80, 47));
    connect(btnCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    layout->addLayout(body, 1);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The width is that of one button plus the side margins of the layout: 32 + 3 + 3 = 38.
    Panel1->setFixedWidth(38);
    QFont small = Panel1->font();
    // The buttons inherit this font as children of the panel. A 10 point font becomes 8, for
    // captions on buttons only 32 pixels wide.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    Panel1->setFont(small);
    auto *buttons = new QVBoxLayout(Panel1);
    buttons->setContentsMargins(3, 4, 3, 4);
    // Builds one panel button and ties it to a command given as a member pointer, so a new command
    // needs only another call.
    const auto button
        = [this, buttons](const char *name, const QString &hint, const QString &text, void (Tfbelge::*action)()) {
              auto *b = new QToolButton(Panel1);
              b->setObjectName(QLatin1String(name));
              b->setAutoRaise(true);
              b->setToolTip(hint);
              // Shown when no icon set is installed.
              b->setText(text);
              b->setFixedSize(32, 24);
              buttons->addWidget(b);
              // The action is captured by value because the click comes long after this helper has
              // returned. With the window as context, the connection ends when the window does.
              connect(b, &QToolButton::clicked, this,
                      [this, action] { runControlEvent([this, action] { (this->*action)(); }); });
              return b;
          };
    DokEkleButton = button("DokEkleButton", QStringLiteral("Varolan dosyayı listeye ekle"), QStringLiteral("Ekle"),
                           &Tfbelge::DokEkleButtonClick);
    satir_iptalbutton = button("satir_iptalbutton", QStringLiteral("Satır iptal"), QStringLiteral("Sil"),
                               &Tfbelge::satir_iptalbuttonClick);
    xlsButton
        = button("xlsButton", QStringLiteral("Yeni excel belgesi"), QStringLiteral("Xls"), &Tfbelge::xlsButtonClick);
    wordbutton
        = button("wordbutton", QStringLiteral("Yeni word belgesi"), QStringLiteral("Doc"), &Tfbelge::wordbuttonClick);
    buttons->addStretch(1);
    body->addWidget(Panel1);

    d->level.addColumn(QStringLiteral("DOCNAME"), QStringLiteral("Dosya Adı"), 200);
    d->level.addColumn(QStringLiteral("DOCPATH"), QStringLiteral("Konumu"), 150);
    d->level.addColumn(QStringLiteral("DOCSPECFOLD"), QStringLiteral("Özel Konum"), 150);
    d->level.addColumn(QStringLiteral("DOCTITLE"), QStringLiteral("Açıklama"), 200);
    d->level.addColumn(QStringLiteral("BELGEOKOD1"), QStringLiteral("Özel Kod"), 80);
    cxGrid1 = new DocumentDropGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setLevel(&d->level);
    cxGrid1->onFilesDropped = [this](const QStringList &files) { filesDropped(files); };
    body->addWidget(cxGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    framework::addMenuItem(*this, *PopupMenu1, QStringLiteral("Birlikte aç"), QString(), {}, &Tfbelge::BirlikteAcClick,
                           framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *PopupMenu1, QStringLiteral("Düzelt"), QString(), {}, &Tfbelge::DuzeltClick,
                           framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *PopupMenu1, QStringLiteral("İptal"), QString(), {}, &Tfbelge::satir_iptalbuttonClick,
                           framework::ItemKey::InMenu);
    // Without a view neither the context menu nor the double click is wired, and the window still
    // opens.
    if (QTableView *view = cxGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports the position of a context menu request in viewport coordinates, so
        // the viewport does the mapping; mapping from the view itself would shift the menu by the
        // header's size.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { runControlEvent([this] { BirlikteAcClick(); }); });
    }
    // On the application object the filter sees events meant for other windows and widgets too, so
    // eventFilter has to sort out those that concern this form.
    qApp->installEventFilter(this);
}

// Members are destroyed before the QWidget base deletes its children, so a grid left to Qt would
// outlive the level and dataset in d. Deleting a child by hand also takes it off its parent's
// list, so it is not deleted twice.
Tfbelge::~Tfbelge()
{
    // Removed first, so that events raised while the grid is torn down no longer come back to this
    // window.
    qApp->removeEventFilter(this);
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

// The reference is writable although the method is const, and it is valid only while the window
// lives. Moving the cursor through it changes the row the commands act on.
platform::QueryDataset &Tfbelge::qBelge() const
{
    return d->list;
}

GridLevel &Tfbelge::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tfbelge::FormShow()
{
    TfBaseForm::FormShow();
    ResimAta(session(), 83, DokEkleButton);
    ResimAta(session(), 15, satir_iptalbutton);
    ResimAta(session(), 20, xlsButton);
    ResimAta(session(), 19, wordbutton);
    // A form shown again may find the list open, so it is closed before its SQL is set. COALESCE
    // turns a null TEKLIFMALNO into 0, which keeps such rows in the list; a plain comparison with
    // 0 would drop them.
    d->list.close();
    // Every document but those of quotation cost studies.
    d->list.setSql(QStringLiteral("SELECT * FROM BELGE WHERE COALESCE(TEKLIFMALNO, 0) = 0 ORDER BY DOCNO"));
    openListQuery(d->list);
}

// The properties form calls this too when it closes. A list that is not open is left closed.
void Tfbelge::refreshCurrentRow()
{
    if (d->list.isActive())
        d->list.refresh();
}

// Runs the SQL that FormShow set, so FormShow must have run before. The rows are ordered by DOCNO,
// so last() lands on the highest number; another ORDER BY would break that.
void Tfbelge::reopenAtLast()
{
    d->list.close();
    openListQuery(d->list);
    d->list.last();
}

void Tfbelge::BirlikteAcClick()
{
    Dokuman_Ac(session(), d->list);
}

void Tfbelge::DokEkleButtonClick()
{
    const QString file = dialogService().openFileName(
        {QStringLiteral("Varolan dosyayı listeye ekle"), QString(),
         QStringLiteral("Tüm Dosyalar (*);;Word Dosyaları (*.doc *.DOC);;Excel Dosyaları (*.xls *.XLS)")});
    // A cancelled dialog gives an empty name.
    if (file.isEmpty())
        return;
    DocumentAddition addition;
    addition.fileName = file;
    // The list is read again only when something was stored, so a failed addition leaves the user
    // on the same row.
    if (Dokuman_Ekle(session(), addition).stored())
        reopenAtLast();
}

void Tfbelge::xlsButtonClick()
{
    newDocument(QStringLiteral(".XLS"));
}

void Tfbelge::wordbuttonClick()
{
    newDocument(QStringLiteral(".DOC"));
}

// Copies a master file into the store under a new number and opens the copy, so that the master
// itself stays untouched.
void Tfbelge::newDocument(const QString &extension)
{
    const QString templates = parameters::TemplateFolder.read(session());
    const QString master = QStringLiteral("MASTER") + extension;
    DocumentAddition addition;
    // With no template folder set, the bare name is passed on, for example MASTER.XLS.
    addition.fileName = templates.isEmpty() ? master : QDir(templates).filePath(resolveFile(templates, master));
    // The number is formatted with 'f' and no decimals because the default format would turn
    // 1234567 into 1.23457e+06; here it gives 1234567.DOC.
    addition.targetName
        = QString::number(
              core::NoAl(session(), QStringLiteral("DOCNO"), QStringLiteral("BELGE"), QStringLiteral("DOCNO")), 'f', 0)
        + extension;
    // No folder is set on the addition, so the copy goes to the root of the store.
    addition.folder = FolderChoice::AsGiven;
    const StoredDocument document = Dokuman_Ekle(session(), addition);
    if (!document.stored())
        return;
    reopenAtLast();
    // DosyaAc takes folder and file name apart, so a path such as /store/1234.DOC is split into
    // /store and 1234.DOC.
    const QFileInfo stored(document.storedPath);
    DosyaAc(stored.absolutePath(), stored.fileName());
}

// Deletes the row first and the file second, each after its own question. Folder, name and ownFile
// are read before the row goes, since after the refresh the current row is a different one.
void Tfbelge::satir_iptalbuttonClick()
{
    platform::QueryDataset &list = d->list;
    if (!list.isActive() || list.isEmpty()
        || !askedYes(QStringLiteral("Bu dosyayı listeden silmek istediğinize emin misiniz")))
        return;
    // Without a folder the command ends here, and the row stays as well.
    const QString folder = Dokuman_Klasor(session(), list);
    if (folder.isEmpty())
        return;
    // The name and BLOBREFNO decide whether a file is offered for deletion later: a BLOBREFNO of
    // 12 means that only the row goes, while 0 with a name leads to the second question.
    const QString name = documentBaseName(list.fieldByName(QStringLiteral("DOCNAME")).asString());
    // A content kept in the database has no file of its own in the folder.
    const bool ownFile = list.fieldByName(QStringLiteral("BLOBREFNO")).asFloat() <= 0 && !name.isEmpty();
    int deleted = 0;
    try {
        deleted = removeDocumentRow(session(), list.fieldByName(QStringLiteral("DOCNO")).value());
    } catch (const platform::DbError &e) {
        // The return below keeps the file on disk when the database refuses the deletion, so no
        // row is left pointing to a file that is gone.
        core::UyariGoster(QStringLiteral("İptal işlemi tamamlanamadı\r\n\r\n") + e.text()
                          + QStringLiteral("\r\n\r\nDosya silinmedi"));
        return;
    }
    refreshCurrentRow();
    // Only the row this user deleted gives its file away.
    if (deleted == 0 || !ownFile
        || !askedYes(QStringLiteral("Dosyayı bilgisayarınızdan kaldırmak istediğinize emin misiniz")))
        return;
    // remove() gives false both for a missing file and for one in use, which is why the message
    // names both. The row is already deleted by then and is not brought back.
    if (!QFile::remove(QDir(folder).filePath(resolveFile(folder, name))))
        core::UyariGoster(QStringLiteral("Dosya bulunamadı veya dosya şu an kullanımda\r\n\r\nSilme işlemi başarısız"));
}

void Tfbelge::DuzeltClick()
{
    if (!d->list.isActive() || d->list.isEmpty())
        return;
    // The row is addressed by its DOCNO, without the filter dialog and not as a new record.
    // Passing this window as sender makes the list refresh when the form closes.
    BelgeFAc(
        session(), false, false,
        platform::SqlCondition::equals(QStringLiteral("DOCNO"), d->list.fieldByName(QStringLiteral("DOCNO")).value()),
        QStringLiteral("1"), this, nullptr);
}

void Tfbelge::filesDropped(const QStringList &files)
{
    // The result is a count, so one stored file out of several is enough to read the list again.
    if (storeDroppedFiles(session(), files, {}, {}, nullptr) > 0)
        reopenAtLast();
}

bool Tfbelge::eventFilter(QObject *watched, QEvent *event)
{
    // Null means that the event is not a key press for this form; returning false lets it go on to
    // its receiver.
    QKeyEvent *key = previewedKey(*this, watched, event);
    if (!key)
        return false;
    if (key->key() == Qt::Key_Escape) {
        // Deletion on close is deferred by Qt to the event loop, so the object still exists when
        // this handler returns.
        close();
        return true;
    }
    if (isEnter(*key)) {
        // Returning true afterwards consumes the key, so the grid does not act on the same Enter.
        runControlEvent([this] { BirlikteAcClick(); });
        return true;
    }
    return false;
}

} // namespace vexa::framework
