/*
 * Maintains the label design records and opens the layout file that a record points to. The
 * constructor attaches the new-record defaults and the menu action, then MasterShow names the
 * table and lets the base form build the screen before filling in the bar type choices. Opening a
 * design works out the path from the current record and creates a starter file if none exists
 * there.
 */
#include "stock/barcodes/tfstok_barkoddz.h"

#include "core/openers/plainopening.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/forms/cardopening.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbcombobox.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/labels/bartypes.h"
#include "stock/barcodes/labeldesign.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// Written as it stands, in UTF-8, to a layout path that has no file yet.
const QString StartingLayout = u"# A label design: the card's name, its barcode and its code.\n"
                               u"font \"Arial\" 8\n"
                               u"band detail 40\n"
                               u"  text 3 2 84 5 field CINSI font \"Arial\" 9 bold\n"
                               u"  barcode 8 9 74 18 field STBARKOD type bcCodeEAN13\n"
                               u"  text 3 29 84 4 field STOKKOD\n"
                               u"  outline\n"_s;

// A folder that cannot be created shows up as a failed open. QSaveFile puts the content in place
// at commit(), so a failure at any step leaves no half-written layout and ends in the same user
// error.
void writeStartingLayout(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(StartingLayout.toUtf8()) < 0 || !file.commit())
        throw platform::UserError(path + u" yazılamadı."_s);
}

} // namespace

TfStok_BarkodDz::TfStok_BarkodDz(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fStok_BarkodDz"_s);
    setWindowTitle(u"Barkod Dizaynları"_s);
    // Attached in the constructor, so the defaults are in place before MasterShow runs.
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
    EtiketDizayn1 = ppMenu->addAction(u"Etiket Dizaynı"_s);
    EtiketDizayn1->setObjectName(u"EtiketDizayn1"_s);
    connect(EtiketDizayn1, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { EtiketDizayn1Click(); }); });
}

TfStok_BarkodDz::~TfStok_BarkodDz() = default;

void TfStok_BarkodDz::MasterShow()
{
    cTblName = u"STOKBARDZ"_s;
    objkod = u"0425"_s;
    cmodul = u"M_STOK_BKODTS"_s;
    TfBaseFormDBM::MasterShow();
    // The combo is looked up after the base call. If the screen has no such field, or it is
    // another kind of control, the cast gives null and the choices are skipped.
    if (auto *types = dynamic_cast<framework::DbComboBox *>(framework::EkranItemBul(*TabGiris1, u"PBARTIPI"_s))) {
        // Captions and names run in parallel, so entry n of one belongs to entry n of the other.
        // The empty name put first lets the user leave the bar type blank.
        const QStringList names = QStringList{QString()} + printing::barTypeNames();
        QStringList captions;
        for (const QString &name : names)
            captions << printing::barTypeCaption(name);
        types->setItems(captions, names);
    }
}

void TfStok_BarkodDz::dSetNewRecord()
{
    dSet.fieldByName(u"DOSYAADI"_s).setValue(DefaultLabelDesignFile);
    // The stored folder ends in a slash: with the program in /opt/app it becomes /opt/app/forms/.
    dSet.fieldByName(u"DOSYAPATH"_s).setValue(QString(QDir(session().ExeYolu).filePath(u"forms"_s) + u"/"_s));
    dSet.fieldByName(u"PBARTIPI"_s).setValue(DefaultLabelDesignBarType);
}

// Does nothing when the record gives no path. An existing layout is opened as it is and never
// overwritten.
void TfStok_BarkodDz::EtiketDizayn1Click()
{
    const QString path = labelDesignPath(StokbardzRow::fromRecord(dSet));
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path))
        writeStartingLayout(path);
    const QFileInfo file(path);
    framework::DosyaAc(file.absolutePath(), file.fileName());
}

TfStok_BarkodDz *Stok_BarkodDzAc(core::Session &session, const core::PlainOpening &opening)
{
    // The callback puts the requested page on the form, while the new-record flag and the query go
    // to openCard directly.
    return framework::openCard<TfStok_BarkodDz>(session, u"STOKBARDZ"_s, u"Barkod Dizaynları"_s, false, opening.lyeni,
                                                opening.csorgu,
                                                [&](TfStok_BarkodDz &form) { form.cActivePage = opening.cActivePage; });
}

} // namespace vexa::stock
