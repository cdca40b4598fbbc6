#include "quotations/form/tfteklif.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsmessages.h"

#include "accounts/card/accountcardrefresh.h"
#include "core/session/session.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "platform/data/field.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The lines' columns that offer a lookup.
const QStringList ButtonColumns{u"STOKKOD"_s, u"BIRIM"_s,  u"DOVKOD"_s,   u"PKODU"_s, u"PRJNO"_s,
                                u"OZELKOD"_s, u"FOZELKOD"_s, u"TEKGRUP1"_s, u"MODEL"_s, u"URUN"_s,
                                u"TEKGRUP"_s, u"MAHAL"_s,  u"ADRESKOD"_s};

} // namespace

struct Tfteklif::Private
{
    Private(core::Session &session, const QString &fisTuru, double project)
        : document(session, fisTuru, project)
    {
    }

    QuotationDocument document;
};

Tfteklif::Tfteklif(core::Session &session, const QString &fisTuru, double project, QWidget *parent)
    : TfBaseFormDBMD2(session, parent)
    , d(std::make_unique<Private>(session, fisTuru, project))
{
    setObjectName(u"fteklif"_s);
    FnPrjNo = project;
    setWindowTitle(fisTuru == messages::Given ? messages::GivenTitle : messages::ReceivedTitle);
    setMaster(d->document.teklif, u"teklif"_s);
    setDetail(d->document.tekhar, u"tekhar"_s, QuotationDocument::lineTable());
}

Tfteklif::~Tfteklif() = default;

QuotationDocument &Tfteklif::document() const
{
    return d->document;
}

void Tfteklif::MasterShow()
{
    QuotationDocument &doc = d->document;
    const bool given = doc.fisTuru() == messages::Given;
    cTblName = u"TEKLIF"_s;
    cPKey = QStringList{u"FISNO"_s};
    cmodul = given ? u"M_TEKLIF"_s : u"M_TEKLIF_ALINAN"_s;
    objkod = given ? u"0152"_s : u"0157"_s;
    framework::FormatAyarlaDxMem(doc.tekhar, session());
    framework::GridLevel &lines = detailLevel();
    framework::CxGridListeAyarla(session(), &lines, nullptr, u"L_TEKHAR"_s);
    for (const QString &column : ButtonColumns)
        if (framework::CxGridKolonBul(lines, column) >= 0)
            showEllipsisButton(column);
    TfBaseFormDBMD2::MasterShow();
    if (lyeni && doc.teklif.state() == platform::Dataset::State::Insert) {
        if (!FcKodu.trimmed().isEmpty())
            doc.teklif.fieldByName(u"KODU"_s).setValue(FcKodu);
        if (FdTarih.isValid())
            doc.teklif.fieldByName(u"TARIH"_s).setValue(FdTarih);
        if (!cTakipRefno.trimmed().isEmpty())
            doc.teklif.fieldByName(u"TAKIPREFNO"_s).setValue(cTakipRefno);
    }
}

void Tfteklif::FormClose(QCloseEvent &event)
{
    TfBaseFormDBMD2::FormClose(event);
    if (!event.isAccepted())
        return;
    if (accounts::AccountCardRefresh *card = accounts::accountCardRefreshOf(SenderForm.data())) {
        try {
            card->Teklif_Refresh();
        } catch (...) {
            // The caller's refresh never stops the close.
        }
    }
}

} // namespace vexa::quotations
