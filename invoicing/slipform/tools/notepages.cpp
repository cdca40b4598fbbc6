/*
 * Fills the extra pages of a document header: a rich-text note bound to a header column, and a
 * document list tied to the header by two key columns. The pages are made first, then handed to
 * buildNotePages, which gives each its layout. The widgets belong to their pages through Qt
 * parenting, so the returned struct only points at them.
 */
#include "invoicing/slipform/tools/notepages.h"

#include "framework/documents/tdokyonet.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/richtextbar.h"
#include "printing/text/rtfdocument.h"

#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

QWidget *addHeaderPage(QTabWidget &pages, const QString &caption, const QString &objectName)
{
    auto *page = new QWidget(&pages);
    page->setObjectName(objectName);
    pages.addTab(page, caption);
    return page;
}

NotePages buildNotePages(core::Session &session, platform::Dataset &header, QWidget &notePage, QWidget &documentsPage,
                         const QString &documentKey, const QString &headerKey, const QString &noteColumn)
{
    NotePages pages{};
    auto *note = new QVBoxLayout(&notePage);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(0);
    pages.note = new framework::DbRichEdit(printing::rtfCodec(), &notePage);
    pages.note->setObjectName(u"FisAcik"_s);
    // The bar works on the editor, so the editor is created first, although the bar is placed
    // above it.
    pages.noteBar = new framework::RichTextBar(*pages.note, &notePage);
    note->addWidget(pages.noteBar);
    note->addWidget(pages.note);
    pages.note->link().setColors(framework::EditorColors::fromSession(session));
    pages.note->link().bind(&header, noteColumn);

    auto *documents = new QVBoxLayout(&documentsPage);
    documents->setContentsMargins(0, 0, 0, 0);
    pages.documents = new framework::TDokYonet(session, &documentsPage);
    pages.documents->setObjectName(u"DokYonet1"_s);
    pages.documents->DokMasterDataSet = &header;
    // The two field lists pair up by position: with FATNO and FISNO as keys, FATNO is matched to
    // FISNO and KODU to KODU.
    pages.documents->DokBelgeDataSetFields = {documentKey, u"KODU"_s};
    pages.documents->DokMasterDataSetFields = {headerKey, u"KODU"_s};
    documents->addWidget(pages.documents);
    return pages;
}

} // namespace vexa::invoicing
