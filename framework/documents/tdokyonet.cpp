/*
 * Runs the attachment panel: a column of command buttons beside a drop grid that shows one query
 * of documents. Dokuman_Refresh builds the query from the two key lists and the owner's current
 * record, and the open, delete, properties and save commands act on the row at that query's
 * cursor. Storing and deleting are left to the document store's routines, after which the panel
 * runs the query again to show the change. The host has to set the owner's dataset and both lists
 * before a refresh can show rows.
 */
#include "framework/documents/tdokyonet.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/documents/documentdropgrid.h"
#include "framework/documents/documentlist.h"
#include "framework/documents/documentstore.h"
#include "framework/documents/storepaths.h"
#include "framework/documents/tfbelgef.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/controlevent.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

namespace vexa::framework {

struct TDokYonet::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , list(s.DBConn)
        , level(QStringLiteral("cxGrid1DBTableView1"), list)
    {
    }

    core::Session &session;
    // Must stay declared before `level`, which is built on it: members are constructed in this
    // order and destroyed in reverse, so the rows outlive the level.
    platform::QueryDataset list;
    GridLevel level;
};

TDokYonet::TDokYonet(core::Session &session, QWidget *parent)
    : QFrame(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("DokYonet"));
    resize(400, 200);
    setMinimumSize(100, 50);
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    pnlDokCommand = new QFrame(this);
    pnlDokCommand->setObjectName(QStringLiteral("pnlDokCommand"));
    pnlDokCommand->setFixedWidth(38);
    QFont small = pnlDokCommand->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    pnlDokCommand->setFont(small);
    layout->addWidget(pnlDokCommand);
    // Builds one command button. `top` is its y position in the panel: the calls step by 26 (4,
    // 30, 56, 82, 108), which leaves 2 pixels between buttons 24 high.
    const auto button = [this, &session](const char *name, int top, int glyph, const QString &hint, const QString &text,
                                         void (TDokYonet::*action)()) {
        auto *b = new QToolButton(pnlDokCommand);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(3, top, 32, 24);
        b->setAutoRaise(true);
        b->setToolTip(hint);
        // Shown when no icon set is installed.
        b->setText(text);
        ResimAta(session, glyph, b);
        // `action` is captured by value because the builder's parameters are gone by the time of a
        // click.
        connect(b, &QToolButton::clicked, this,
                [this, action] { runControlEvent([this, action] { (this->*action)(); }); });
        return b;
    };
    sbDokEkle = button("sbDokEkle", 4, 83, QStringLiteral("Döküman ekle"), QStringLiteral("Ekle"),
                       &TDokYonet::sbDokEkleClick);
    sbDokAc = button("sbDokAc", 30, 44, QStringLiteral("Döküman aç"), QStringLiteral("Aç"), &TDokYonet::sbDokAcClick);
    sbDokSil
        = button("sbDokSil", 56, 15, QStringLiteral("Döküman iptal"), QStringLiteral("Sil"), &TDokYonet::sbDokSilClick);
    sbDokDuzelt = button("sbDokDuzelt", 82, 62, QStringLiteral("Döküman özellikleri"), QStringLiteral("Özel."),
                         &TDokYonet::sbDokDuzeltClick);
    sbDokSave = button("sbDokSave", 108, 34, QStringLiteral("D.farklı kaydet"), QStringLiteral("Kayd."),
                       &TDokYonet::sbDokSaveClick);

    gridDok2 = new DocumentDropGrid(this);
    gridDok2->setObjectName(QStringLiteral("gridDok2"));
    layout->addWidget(gridDok2, 1);
    CxGridListeAyarla(session, &d->level, nullptr, QStringLiteral("L_BELGE"));
    // A list to read: the list builder's editing switches do not apply.
    d->level.options() = GridViewOptions{};
    gridDok2->setLevel(&d->level);
    // Asked for only after setLevel has given the grid its level; without a view the panel goes on
    // without row selection and double-click opening.
    if (QTableView *view = gridDok2->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { runControlEvent([this] { sbDokAcClick(); }); });
    }
    gridDok2->onFilesDropped = [this](const QStringList &files) { filesDropped(files); };
}

// Left to QWidget, the grid would be deleted as a child only after `d` had gone, while still
// pointing at its level. Deleting it here also takes it off the parent's list of children, so it
// is not deleted twice.
TDokYonet::~TDokYonet()
{
    // The grid goes before the level and the rows it shows.
    delete gridDok2;
}

// The reference holds as long as the panel does: a refresh closes and reopens this same dataset
// instead of making a new one.
platform::QueryDataset &TDokYonet::DokDataSet() const
{
    return d->list;
}

GridLevel &TDokYonet::cxGrid1DBTableView1() const
{
    return d->level;
}

void TDokYonet::Dokuman_Refresh()
{
    const QStringList keys = nonBlank(DokBelgeDataSetFields);
    const QStringList fields = nonBlank(DokMasterDataSetFields);
    // Only two empty lists are reported as undefined. With one empty, say two keys and no fields,
    // the size check below reports the mismatch.
    if (keys.isEmpty() && fields.isEmpty()) {
        core::UyariGoster(QStringLiteral("Döküman yönetiminde alanlar tanımlı değil"));
        return;
    }
    if (keys.size() != fields.size()) {
        core::UyariGoster(QStringLiteral("Döküman yönetimi için tanımlanan alan adetleri birbirine eşit değil"));
        return;
    }
    // Closed before the owner is looked at, so that an owner without a record does not leave the
    // previous record's documents on show.
    d->list.close();
    if (!DokMasterDataSet || !DokMasterDataSet->isActive() || DokMasterDataSet->isEmpty())
        return;
    const SqlStatement statement = documentListStatement(d->session, keys, fields, *DokMasterDataSet);
    d->list.setSql(statement.sql, statement.params);
    openListQuery(d->list);
}

void TDokYonet::sbDokEkleClick()
{
    const QString file = dialogService().openFileName({QStringLiteral("Döküman ekle"), QString(), QString()});
    if (file.isEmpty())
        return;
    QString title;
    // Folder, source, row and messages keep their defaults: with no sub-folder given the user
    // picks one, the file is copied at once, its row is inserted and warnings are shown.
    DocumentAddition addition;
    addition.fileName = file;
    addition.title = u4InputBox(QStringLiteral("Doküman Açıklama"), QStringLiteral("Doküman Açıklaması"), title);
    addition.documentKeys = DokBelgeDataSetFields;
    addition.ownerFields = DokMasterDataSetFields;
    addition.owner = DokMasterDataSet;
    // An addition that stored nothing leaves the list and its cursor as they are.
    if (Dokuman_Ekle(d->session, addition).stored())
        Dokuman_Refresh();
}

void TDokYonet::sbDokAcClick()
{
    Dokuman_Ac(d->session, d->list);
}

void TDokYonet::sbDokSilClick()
{
    if (!d->list.isActive() || d->list.isEmpty())
        return;
    // Any answer other than Evet leaves the row alone.
    if (core::MesajGoster(QStringLiteral("Bu dosyayı listeden silmek istediğinize emin misiniz"),
                          QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    // DOCNO is read from the row at the cursor, so this has to come before the refresh, which
    // closes the list.
    removeDocumentRow(d->session, d->list.fieldByName(QStringLiteral("DOCNO")).value());
    Dokuman_Refresh();
}

void TDokYonet::sbDokDuzeltClick()
{
    if (!d->list.isActive() || d->list.isEmpty())
        return;
    // The condition on DOCNO limits the form to the row at the cursor.
    BelgeFAc(
        d->session, false, false,
        platform::SqlCondition::equals(QStringLiteral("DOCNO"), d->list.fieldByName(QStringLiteral("DOCNO")).value()),
        QStringLiteral("1"), nullptr, this);
}

void TDokYonet::sbDokSaveClick()
{
    // The folder is asked for last, once a row is known to exist; an empty one ends the command
    // before any dialog opens.
    if (!d->list.isActive() || d->list.isEmpty() || Dokuman_Klasor(d->session, d->list).isEmpty())
        return;
    // documentBaseName drops folders from the stored name, so "alt\a.pdf" is proposed as "a.pdf"
    // directly in the user's documents folder.
    const QString proposed = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(documentBaseName(d->list.fieldByName(QStringLiteral("DOCNAME")).asString()));
    const QString chosen = dialogService().saveFileName({QStringLiteral("Farklı Kaydet"), proposed, QString()});
    if (chosen.isEmpty())
        return;
    // The question has to be put here, since copyDocumentTo replaces an existing file without
    // asking.
    if (QFileInfo::exists(chosen)
        && core::MesajGoster(chosen + QStringLiteral("\r\n\r\ndosyası mevcuttur. Üzerine yazılsın mı"),
                             QStringLiteral("Kaydet"), core::MesajTipi::EvetHayir)
            != core::mesajSonucu::Evet)
        return;
    if (!copyDocumentTo(d->session, d->list, chosen))
        core::UyariGoster(QStringLiteral("Dosya kopyalanamadı."));
}

void TDokYonet::filesDropped(const QStringList &files)
{
    // The count returned is not needed: a drop that ends at a failed file may already have stored
    // earlier ones, so the list is refreshed either way.
    storeDroppedFiles(d->session, files, DokBelgeDataSetFields, DokMasterDataSetFields, DokMasterDataSet);
    Dokuman_Refresh();
}

} // namespace vexa::framework
