#include "framework/dialogs/tfu4dirlist.h"

#include "core/messages/messageservice.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/toolbuttons.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vexa::framework {

Tfu4DirList::Tfu4DirList(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_model(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("fu4DirList"));
    resize(350, 450);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setPalette(QApplication::palette(ToolBar1));
    ToolBar1->setAutoFillBackground(true);
    btnTamam = addToolButton(ToolBar1, QStringLiteral("btnTamam"), QStringLiteral("Tamam"));
    btnCikis = addToolButton(ToolBar1, QStringLiteral("btnCikis"), QStringLiteral("Çıkış"));
    connect(btnTamam, &QToolButton::clicked, this, &Tfu4DirList::TamamClick);
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);

    m_model->setOption(QFileSystemModel::DontWatchForChanges);
    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setModel(m_model);
    ShellTreeView1->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        ShellTreeView1->hideColumn(column);
    ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView1->installEventFilter(this);
    connect(ShellTreeView1, &QTreeView::doubleClicked, this, &Tfu4DirList::TamamClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ShellTreeView1);
}

void Tfu4DirList::setRoot(const QString &root)
{
    ShellTreeView1->setRootIndex(m_model->setRootPath(root));
}

QString Tfu4DirList::selectedPath() const
{
    const QModelIndex current = ShellTreeView1->currentIndex();
    return current.isValid() ? m_model->filePath(current) : QString();
}

void Tfu4DirList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfu4DirList::FormShow()
{
    paintInContentColour(m_session, *this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | (FlDosya ? QDir::Files : QDir::Filters()));
    ShellTreeView1->setFocus(Qt::OtherFocusReason);
}

bool Tfu4DirList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ShellTreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TamamClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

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

} // namespace vexa::framework
