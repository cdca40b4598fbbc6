/*
 * Edits the TEKLIFNOT records in a card form whose YAZI field gets a rich-text editor of its own.
 * MasterShow lets the base build the page, then adds a panel with the formatting bar and the
 * editor and binds it to dSet. The panel is in no layout of the page, so an event filter on
 * TabGiris1 places it again at each resize.
 */
#include "quotations/texts/tfteklifnot.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/richtextbar.h"
#include "platform/data/memorydataset.h"
#include "printing/text/rtfdocument.h"

#include <QEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString LibraryTable = u"TEKLIFNOT"_s;
/// The height above the editor, which the screen's items take.
constexpr int ScreenHeight = 40;

} // namespace

TfTeklifNot::TfTeklifNot(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , pnlYazi(nullptr)
    , YAZI(nullptr)
    , YaziBar(nullptr)
{
    setObjectName(u"fTeklifNot"_s);
    setWindowTitle(u"Teklif Açıklama"_s);
}

TfTeklifNot::~TfTeklifNot()
{
    // The editor shows the buffer, which goes with the base.
    if (YAZI)
        YAZI->link().bind(nullptr, QString());
}

void TfTeklifNot::MasterShow()
{
    // Table and screen code must be set before the base call, while TabGiris1 is used only after
    // it. The module right is not set here, since it comes from teklifnotAc.
    cTblName = LibraryTable;
    objkod = u"0155"_s;
    TfBaseFormDBM::MasterShow();
    // Made after the screen's items, so the code comes first in the focus chain.
    pnlYazi = new QWidget(TabGiris1);
    pnlYazi->setObjectName(u"pnlYazi"_s);
    YAZI = new framework::DbRichEdit(printing::rtfCodec(), pnlYazi);
    YAZI->setObjectName(u"YAZI"_s);
    YaziBar = new framework::RichTextBar(*YAZI, pnlYazi);
    auto *layout = new QVBoxLayout(pnlYazi);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(YaziBar);
    layout->addWidget(YAZI, 1);
    YAZI->link().setColors(framework::EditorColors::fromSession(session()));
    YAZI->link().bind(&dSet, u"YAZI"_s);
    TabGiris1->installEventFilter(this);
    placeEditor();
    pnlYazi->show();
}

void TfTeklifNot::placeEditor()
{
    // A page of 600 by 400 gives a panel at 1, 38 that is 598 wide and 360 high. qMax keeps a page
    // lower than 40 from giving a negative height.
    pnlYazi->setGeometry(1, ScreenHeight - 2, qMax(0, TabGiris1->width() - 2), qMax(0, TabGiris1->height() - ScreenHeight));
}

bool TfTeklifNot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TabGiris1 && event->type() == QEvent::Resize && pnlYazi)
        placeEditor();
    // The resize is only observed; the base still decides whether the event goes on.
    return TfBaseFormDBM::eventFilter(watched, event);
}

TextLibraryOpening TextLibraryOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(TextLibraryOpening{.cModul = a.text(u"cModul"_s)});
}

TfTeklifNot *teklifnotAc(core::Session &session, const TextLibraryOpening &opening)
{
    return framework::openCard<TfTeklifNot>(session, LibraryTable, u"Teklif Açıklama"_s, false, false, {},
                                            [&](TfTeklifNot &form) { form.cmodul = opening.cModul; });
}

} // namespace vexa::quotations
