/*
 * Lets the user pick a folder or a file from a QFileSystemModel, seen through a proxy that leaves
 * one node at the top. The view speaks in proxy indexes and the file model in its own, so every
 * path or folder operation first maps the index to the right side. FlDosya has to be set before
 * the picker is shown, because showing it sets the model's filter from that flag. Once the dialog
 * is accepted, the answer is what selectedPath() gives.
 */
#include "framework/dialogs/tfu4dirlist.h"

#include "core/messages/messageservice.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/storepaths.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/toolbuttons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vexa::framework {

/// The files' model with the root as the tree's one top node: of the
/// entries of the root's parent, only the root is shown.
class Tfu4DirList::RootNode final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Both paths must be spelled as QFileSystemModel::filePath gives them, since the filter
    // compares them as plain strings.
    void setRoot(const QString &parent, const QString &root)
    {
        m_parent = parent;
        m_root = root;
        // Rows already judged under the former root would otherwise keep their old verdict.
        invalidateFilter();
    }

    /// The root's path; empty when it is the file system's top.
    const QString &root() const { return m_root; }

protected:
    // Only direct children of m_parent are tested; deeper rows pass. With parent /data and root
    // /data/belge, /data/resim is dropped, /data/belge stays, and /data/belge/2020 passes because
    // its parent is not /data.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // The unchecked cast holds because the constructor gives this proxy a QFileSystemModel as
        // its source.
        const auto *files = static_cast<const QFileSystemModel *>(sourceModel());
        return files->filePath(parent) != m_parent || files->filePath(files->index(row, 0, parent)) == m_root;
    }

private:
    QString m_parent;
    QString m_root;
};

Tfu4DirList::Tfu4DirList(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_model(new QFileSystemModel(this))
    , m_tree(new RootNode(this))
{
    setObjectName(QStringLiteral("fu4DirList"));
    resize(350, 450);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setPalette(QApplication::palette(ToolBar1));
    ToolBar1->setAutoFillBackground(true);
    btnTamam = addToolButton(ToolBar1, QStringLiteral("btnTamam"), QStringLiteral("Tamam"));
    btnYeniKlasor = addToolButton(ToolBar1, QStringLiteral("btnYeniKlasor"), QStringLiteral("Yeni Klasör"));
    btnCikis = addToolButton(ToolBar1, QStringLiteral("btnCikis"), QStringLiteral("Çıkış"));
    connect(btnTamam, &QToolButton::clicked, this, &Tfu4DirList::TamamClick);
    connect(btnYeniKlasor, &QToolButton::clicked, this, [this] { runControlEvent([this] { YeniKlasorClick(); }); });
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);

    m_model->setOption(QFileSystemModel::DontWatchForChanges);
    m_tree->setSourceModel(m_model);
    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setModel(m_tree);
    ShellTreeView1->setHeaderHidden(true);
    // Column 0, the name, stays; the file model's other details are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        ShellTreeView1->hideColumn(column);
    ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view has the focus, so Enter goes to it first; the filter turns that key into Tamam.
    ShellTreeView1->installEventFilter(this);
    connect(ShellTreeView1, &QTreeView::doubleClicked, this, &Tfu4DirList::TamamClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ShellTreeView1);
}

// The view hangs on the root's parent, not on the root, so that the root itself is a visible row
// which can be selected.
void Tfu4DirList::setRoot(const QString &root)
{
    // Going through the model brings the path to the spelling the proxy's filter compares with; a
    // path the model can't find comes back empty.
    const QString path = m_model->filePath(m_model->index(root));
    const QString parent = QFileInfo(path).absolutePath();
    if (path.isEmpty() || parent == path) {
        // The file system's top has nothing beside it.
        m_tree->setRoot(QString(), QString());
        ShellTreeView1->setRootIndex(m_tree->mapFromSource(m_model->setRootPath(root)));
        return;
    }
    // The proxy must know the new root before any index is mapped, as a row it filters out maps to
    // an invalid index.
    m_tree->setRoot(parent, path);
    ShellTreeView1->setRootIndex(m_tree->mapFromSource(m_model->setRootPath(parent)));
    const QModelIndex top = node(path);
    ShellTreeView1->setCurrentIndex(top);
    ShellTreeView1->expand(top);
}

// Invalid when the model doesn't know the path or the proxy hides it.
QModelIndex Tfu4DirList::node(const QString &path) const
{
    return m_tree->mapFromSource(m_model->index(path));
}

QString Tfu4DirList::selectedPath() const
{
    const QModelIndex current = ShellTreeView1->currentIndex();
    return current.isValid() ? m_model->filePath(m_tree->mapToSource(current)) : QString();
}

void Tfu4DirList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not set the dialog up again.
    if (!event->spontaneous())
        FormShow();
}

void Tfu4DirList::FormShow()
{
    paintInContentColour(m_session, *this);
    // Set at show time rather than in the constructor, because the caller sets FlDosya in between.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | (FlDosya ? QDir::Files : QDir::Filters()));
    ShellTreeView1->setFocus(Qt::OtherFocusReason);
}

bool Tfu4DirList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ShellTreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key and the keypad's as two different keys. Returning true
        // keeps the view from handling the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TamamClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The disk is asked again here, since the tree doesn't follow changes and the node may be gone.
// Without a selection the path is empty, which exists neither as a file nor as a folder, so the
// warning covers that case too.
void Tfu4DirList::TamamClick()
{
    const QFileInfo chosen(selectedPath());
    if (FlDosya && !(chosen.exists() && chosen.isFile())) {
        core::UyariGoster(QStringLiteral("Dosya seçmelisiniz"));
        return;
    }
    if (!FlDosya && !(chosen.exists() && chosen.isDir())) {
        core::UyariGoster(QStringLiteral("Klasör seçmelisiniz"));
        return;
    }
    accept();
}

void Tfu4DirList::YeniKlasorClick()
{
    // From here to the expanding of the tree, indexes are the file model's, because isDir and
    // mkdir take only those.
    const QModelIndex current = m_tree->mapToSource(ShellTreeView1->currentIndex());
    QModelIndex parent =
        current.isValid() ? current : m_model->index(m_tree->root().isEmpty() ? m_model->rootPath() : m_tree->root());
    // With a file selected, the new folder goes beside it: for /data/a.txt it is made in /data.
    if (!m_model->isDir(parent))
        parent = parent.parent();
    QString typed;
    const QString name = u4InputBox(QStringLiteral("Yeni Klasör"), QStringLiteral("Klasör adı"), typed).trimmed();
    if (name.isEmpty())
        return;
    // A name that documentBaseName would change is refused before it is joined to the folder's
    // path.
    if (documentBaseName(name) != name) {
        core::UyariGoster(QStringLiteral("Klasör adı geçersiz"));
        return;
    }
    const QString folder = m_model->filePath(parent);
    // A folder of the name in another letter case is the one the store would take.
    const QString existing = resolveFolder(folder, {name});
    // A folder that already exists is selected instead of made; mkdir answers a failure with an
    // invalid index, which the next check reports.
    QModelIndex made = QFileInfo(existing).isDir() ? m_model->index(existing) : m_model->mkdir(parent, name);
    if (!made.isValid()) {
        core::UyariGoster(QStringLiteral("Klasör oluşturulamadı: ") + QDir::toNativeSeparators(QDir(folder).filePath(name)));
        return;
    }
    ShellTreeView1->expand(m_tree->mapFromSource(parent));
    ShellTreeView1->setCurrentIndex(m_tree->mapFromSource(made));
    ShellTreeView1->setFocus(Qt::OtherFocusReason);
}

} // namespace vexa::framework
