/*
 * The extra pop-up menu of a slip or waybill form and what its items do. addSlipItems creates the
 * actions, showForKind then shows or hides them by document kind and user rights, and each click
 * method works on the shared form and document. Most clicks check the state of the header or
 * lines, then open another form or dialog. Some dialogs write back, through the line sink, through
 * a callback or by calling this object's update methods.
 */
#include "invoicing/slipform/tools/slipmenutools.h"

#include "framework/forms/menuitems.h"
#include "invoicing/dialogs/tftekliftutar2.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/dialogs/tfkdvtevkifat.h"
#include "invoicing/slipform/tools/boxlabel.h"
#include "invoicing/slipform/tools/lineupdates.h"

#include "core/connection/connection.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "documents/deliveries/tmpstokq.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/tfmastdet2.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "stock/barcodes/tffatbarkodgirisi.h"
#include "stock/lines/tfsiparis_teslimat.h"
#include "stock/barcodes/tfstokkolietiket.h"
#include "stock/costcalculator/tfstokmaliyet.h"
#include "stock/packages/tfpaketgiris.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

/// Whether the slip's header is being edited or is new.
bool headerEditing(const StockDocument &doc)
{
    return doc.header.isEditing();
}

} // namespace

// The sink wraps the same document; the package and barcode dialogs receive it instead of the
// document itself.
SlipMenuTools::SlipMenuTools(framework::Tfmastdet2 &form, StockDocument &document)
    : m_form(form)
    , m_document(document)
    , m_sink(document)
{
}

// Has to run before showForKind, which uses the action pointers set here. The handlers capture
// this object, so it must live as long as the items can be clicked.
void SlipMenuTools::addSlipItems(QWidget &notePage)
{
    framework::Tfmastdet2 &form = m_form;
    Ekstre1 = framework::addMenuItem(form, *form.PpMenuMD, u"Ekstre"_s, u"Ekstre1"_s,
                                     QKeySequence(Qt::ALT | Qt::Key_F5), [this] { Ekstre1Click(); });
    Maliyetler1 = framework::addMenuItem(form, *form.PpMenuMD, u"Maliyetler"_s, u"Maliyetler1"_s, {},
                                         [this] { Maliyetler1Click(); });
    RafKoduBakiye1 = framework::addMenuItem(form, *form.PpMenuMD, u"Raf Kodu Bakiye"_s, u"RafKoduBakiye1"_s,
                                            QKeySequence(Qt::ALT | Qt::Key_R), [this] { RafKoduBakiye1Click(); });
    AraToplamDegisim1 = framework::addMenuItem(form, *form.PpMenuMD, u"Ara Toplam Değişim"_s, u"AraToplamDegisim1"_s,
                                               {}, [this] { AraToplamDegisim1Click(); });
    KurGuncelle1 = framework::addMenuItem(form, *form.PpMenuMD, u"Kur Güncelle"_s, u"KurGuncelle1"_s, {},
                                          [this] { KurGuncelle1Click(); });
    BarkodGirisi1 = framework::addMenuItem(form, *form.PpMenuMD, u"Barkod Girişi"_s, u"BarkodGirisi1"_s,
                                           QKeySequence(Qt::CTRL | Qt::Key_B), [this] { BarkodGirisi1Click(); });
    IthalatMasraflari1
        = framework::addMenuItem(form, *form.PpMenuMD, u"İthalat Masrafları"_s, u"IthalatMasraflari1"_s,
                                 QKeySequence(Qt::CTRL | Qt::Key_T), [this] { IthalatMasraflari1Click(); });
    StokPaketSecim1 = framework::addMenuItem(form, *form.PpMenuMD, u"Stok Paket Seçim"_s, u"StokPaketSecim1"_s, {},
                                             [this] { StokPaketSecim1Click(); });
    StokBakiyeListe1 = framework::addMenuItem(form, *form.PpMenuMD, u"Stok Bakiye Liste"_s, u"StokBakiyeListe1"_s, {},
                                              [this] { StokBakiyeListe1Click(); });
    KoliEtiketi1 = framework::addMenuItem(form, *form.PpMenuMD, u"Koli Etiketi"_s, u"KoliEtiketi1"_s, {},
                                          [this] { KoliEtiketi1Click(); });
    UrunTeslimKontrol1 = framework::addMenuItem(form, *form.PpMenuMD, u"Ürün Teslim Kontrol"_s, u"UrunTeslimKontrol1"_s,
                                                QKeySequence(Qt::Key_F9), [this] { UrunTeslimKontrol1Click(); });
    // This item has no click method of its own: the dialog gets this object, whose KdvGuncelle
    // takes the choice of lines.
    KdvDahil1 = framework::addMenuItem(form, *form.PpMenuMD, u"Kdv Dahil İşlemi"_s, u"KdvDahil1"_s, {},
                                       [this] { furetimhar_kdvAc(*this, &m_form); });
    BagliMuhFisi1 = framework::addMenuItem(form, *form.PpMenuMD, u"Bağlı Muh.Fişi"_s, u"BagliMuhFisi1"_s, {},
                                           [this] { BagliMuhFisi1Click(); });
    addNoteList(notePage);
}

void SlipMenuTools::addNoteList(QWidget &notePage)
{
    btnAciklamaListesi = new QToolButton(&notePage);
    btnAciklamaListesi->setObjectName(u"btnAciklamaListesi"_s);
    btnAciklamaListesi->setText(u"..."_s);
    btnAciklamaListesi->setToolTip(u"Açıklama Listesi"_s);
    // The page needs its box layout by now for the button to be placed; index 0 puts it ahead of
    // what the layout already holds. With another layout or none, the button is only a child of
    // the page.
    if (auto *page = qobject_cast<QBoxLayout *>(notePage.layout()))
        page->insertWidget(0, btnAciklamaListesi, 0, Qt::AlignLeft);
    // The click runs through the same control-event guard as the menu items, so a refused check
    // ends quietly.
    QObject::connect(btnAciklamaListesi, &QToolButton::clicked, &m_form,
                     [this] { framework::runControlEvent([this] { AciklamaListesiClick(); }); });
}

// Visibility is worked out at the moment of the call, so a change of document kind shows in the
// menu only after another call.
void SlipMenuTools::showForKind()
{
    core::Session &s = m_form.session();
    const bool assembly = isAssemblyKind(m_document.fisTuru());
    for (QAction *action : {Ekstre1, Maliyetler1, KurGuncelle1, IthalatMasraflari1})
        action->setVisible(!assembly);
    // The subtotal item needs both a kind other than assembly and the user's right. The rights are
    // asked silently, since a missing one just hides the item.
    AraToplamDegisim1->setVisible(!assembly
                                  && core::IslemYetkisi(s, m_form.cmodul, u"ARATUTAR_DEG"_s, core::Notify::Silent));
    // The linked voucher depends on the right alone and stays available for assembly kinds.
    BagliMuhFisi1->setVisible(core::MenuYetkisi(s, u"M_MUH_FIS"_s, core::Notify::Silent));

    // A cancelled invoice stands out in the list, when the list has the
    // column.
    framework::GridLevel &list = m_form.listLevel();
    // The function is kept by the grid and holds a reference to the list's dataset. It reads the
    // row by record number, so colouring does not move the cursor, and an empty result leaves the
    // row's usual colours.
    list.rowColours = [&rows = list.dataset()](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        const platform::Field *cancelled = rows.findField(u"FATIPTAL"_s);
        if (!cancelled || rows.valueAt(recNo, cancelled->index()).toString() != QLatin1String("E"))
            return std::nullopt;
        return framework::GridLevel::RowColours{QColor(128, 128, 0), QColor(Qt::white)};
    };
}

// The rates come in the order of the session's currency slots. The first belongs to the local
// currency, which the update leaves alone.
void SlipMenuTools::KurGuncelle(double nd1, double nd2, double nd3, double nd4)
{
    // The namespace is spelled out because the member of the same name would hide the free
    // function.
    invoicing::KurGuncelle(m_form.session(), m_document, {nd1, nd2, nd3, nd4});
}

// 0 converts every line; any other number converts the current line only.
void SlipMenuTools::KdvGuncelle(int nTamami)
{
    invoicing::KdvGuncelle(m_document, nTamami == 0 ? VatInclusiveLines::All : VatInclusiveLines::Current);
}

void SlipMenuTools::Ekstre1Click()
{
    core::Session &s = m_form.session();
    const QString account = m_document.header.fieldByName(u"KODU"_s).asString().trimmed();
    // A document without an account and a user without the right both end here with no message.
    if (account.isEmpty() || !core::MenuYetkisi(s, u"M_CARI_EKSTRE"_s, core::Notify::Silent))
        return;
    s.registry().part<core::FormOpeners>().open(
        u"sorcekstreAc"_s, core::OpenerCall{.session = s, .sender = &m_form, .extras = {{u"cKodu"_s, account}}});
}

void SlipMenuTools::IthalatMasraflari1Click()
{
    core::Session &s = m_form.session();
    s.registry().part<core::FormOpeners>().open(
        u"ithfatmasrafAc"_s,
        core::OpenerCall{.session = s,
                         .sender = &m_form,
                         .extras = {{u"nFisNo"_s, m_document.header.fieldByName(u"FISNO"_s).asFloat()}}});
}

// A missing right ends silently, while a kind that cannot be costed gets a warning.
void SlipMenuTools::Maliyetler1Click()
{
    if (!core::IslemYetkisi(m_form.session(), m_form.cmodul, u"STOK_MALIYETLST"_s, core::Notify::Silent))
        return;
    // A waybill is costed as a sale only, a slip as a sale or a production.
    const bool waybill = m_document.isWaybill();
    const QString kind = m_document.fisTuru();
    if (kind != u"Satış"_s && (waybill || kind != u"Üretim işlem"_s)) {
        core::UyariGoster(messages::NotASale);
        return;
    }
    const platform::Dataset &header = m_document.header;
    // For account 120.01 and document number A-15 a slip's title reads "Stok Maliyet (C.H.Kodu:
    // 120.01 Evrak No: A-15)".
    const QString title = waybill ? u"Stok Maliyet"_s
                                  : u"Stok Maliyet (C.H.Kodu: "_s + header.fieldByName(u"KODU"_s).asString() + u" Evrak No: "_s
                                        + header.fieldByName(u"EVRAKNO"_s).asString() + u')';
    stock::stokmaliyetAc(m_form.session(), m_document.lines,
                         {.cBaslik = title,
                          .lKurAl = true,
                          .dTarih = header.fieldByName(u"TARIH"_s).asDateTime().date(),
                          .cGelYer = waybill ? u"irsaliye"_s : u"furetimhar"_s});
}

void SlipMenuTools::RafKoduBakiye1Click()
{
    platform::Dataset &lines = m_document.lines;
    if (!lines.isActive() || lines.isEmpty() || !m_form.linesEditable())
        return;
    framework::LookupRequest request;
    request.table = u"DEPORAFVIEW"_s;
    // The list offers only shelves of the current line's item.
    request.condition = platform::SqlCondition::equals(u"STOKKOD"_s, lines.fieldByName(u"STOKKOD"_s).asString());
    request.order = u"RAFKODU"_s;
    request.keyField = u"RAFKODU"_s;
    const framework::LookupResult chosen = framework::ListedenSec(m_form.session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    // The line goes into edit only after a shelf is chosen, so a cancelled list leaves it
    // untouched. It is not posted here; the new shelf stays part of the open edit.
    if (!lines.isEditing())
        lines.edit();
    lines.fieldByName(u"RAFKODU"_s).setValue(chosen->first());
}

void SlipMenuTools::AraToplamDegisim1Click()
{
    StockDocument &doc = m_document;
    // The lines have to be active but may be empty, unlike in the shelf choice.
    if (!doc.header.isActive() || doc.header.isEmpty() || !doc.lines.isActive())
        return;
    araToplamDegistir(m_form.session(), doc.header, doc.lines, doc.defaultVat(), doc.totalsType());
}

// The shared condition of the package and barcode entry: a header record, active lines and a form
// that lets them be edited. An empty line list passes, so the first line can be entered this way.
bool SlipMenuTools::linesOpen() const
{
    return m_document.header.isActive() && !m_document.header.isEmpty() && m_document.lines.isActive()
           && m_form.linesEditable();
}

void SlipMenuTools::StokPaketSecim1Click()
{
    if (linesOpen())
        stock::paketgirisAc(m_form.session(), &m_sink, &m_form);
}

void SlipMenuTools::BarkodGirisi1Click()
{
    if (linesOpen())
        stock::fatbarkodgirisiAc(m_form.session(), m_sink, &m_form);
}

void SlipMenuTools::UrunTeslimKontrol1Click()
{
    platform::Dataset &header = m_document.header;
    if (!header.isActive() || header.isEmpty() || !m_document.lines.isActive())
        return;
    core::Session &s = m_form.session();
    // The stamp is written when the delivery form calls back, not when the menu item is clicked.
    // The callback holds the session and header by reference, so both must still exist then.
    stock::siparis_teslimatAc(s, m_document.lines, stock::DeliveryCaller::Slip, &m_form, [this, &s, &header](const platform::Dataset &) {
        // A stored slip is edited under its lock for the stamp.
        if (!header.isEditing())
            m_form.btneditClick();
        // If the form did not get the header into edit, nothing is stamped or posted.
        if (!header.isEditing())
            return;
        header.fieldByName(u"TKUSER"_s).setValue(s.KullaniciKodu);
        // The time comes from the server, so stamps from different workstations share one clock.
        header.fieldByName(u"TKTAR"_s).setValue(core::SunucuZamani(s));
        // Posting goes through the form's own button, as the edit did. A slip that was already in
        // edit is saved with its other open changes too.
        m_form.btnpostClick();
    });
}

void SlipMenuTools::KoliEtiketi1Click()
{
    const platform::Dataset &header = m_document.header;
    if (!header.isActive() || header.isEmpty())
        return;
    const QString account = header.fieldByName(u"KODU"_s).asString();
    stock::stokkolietiketAc(
        m_form.session(),
        {.cBaslik1 = account,
         .cBaslik2 = boxLabelAddress(m_form.session().DBConn, account, header.fieldByName(u"ADRESKOD"_s).asString()),
         .cBaslik3 = header.fieldByName(u"EVRAKNO"_s).asString()});
}

void SlipMenuTools::StokBilgi1Click()
{
    const platform::Dataset &lines = m_document.lines;
    if (!lines.isActive() || lines.isEmpty())
        return;
    stock::stokbilgiAc(m_form.session(), {.cStokKod = lines.fieldByName(u"STOKKOD"_s).asString().trimmed(),
                                          .cCariKod = m_document.header.fieldByName(u"KODU"_s).asString().trimmed()});
}

void SlipMenuTools::KurGuncelle1Click()
{
    // The dialog gets this object so that the four rates entered can come back through
    // KurGuncelle.
    furetimhar_kurAc(m_form.session(), *this, &m_form);
}

void SlipMenuTools::CariKart1Click(const QString &cardKind)
{
    core::Session &s = m_form.session();
    const QString account = m_document.header.fieldByName(u"KODU"_s).asString().trimmed();
    if (account.isEmpty())
        return;
    const platform::SqlCondition ofAccount = platform::SqlCondition::equals(u"KODU"_s, account);
    // An empty card kind is looked up from the account's own card; a given one is used as it is
    // and saves the query. The same account condition also selects the record the card form opens
    // on.
    const QString kind = cardKind.isEmpty() ? core::DegerAl(s, u"KART"_s, u"CKP"_s, ofAccount) : cardKind;
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, core::OpenerCall{.session = s,
                                                                                  .csorgu = ofAccount,
                                                                                  .cActivePage = u"1"_s,
                                                                                  .sender = &m_form,
                                                                                  .extras = {{u"cCKP"_s, kind}}});
}

void SlipMenuTools::KdvTevkifat1Click()
{
    StockDocument &doc = m_document;
    // The slip is totalled again only when the withholding dialog reports success. The dialog
    // comes first in the test, so it also opens when the lines are not active.
    if (kdvtevkifatAc(m_form.session(), doc.header) && doc.lines.isActive())
        doc.retotal();
}

void SlipMenuTools::refreshDocuments(framework::TDokYonet &documents)
{
    // Documents are reloaded only while the entry page is showing; on another page the call does
    // nothing.
    if (m_form.entryPageActive())
        documents.Dokuman_Refresh();
}

void SlipMenuTools::StokBakiyeListe1Click()
{
    const platform::Dataset &lines = m_document.lines;
    // The item and quantity columns are passed by name, so the balance list is filled from the
    // lines as they stand, with no need for a current line.
    if (lines.isActive())
        documents::TmpStokqDoldur(m_form.session(), lines, u"STOKKOD"_s, u"MIKTAR"_s);
}

void SlipMenuTools::BagliMuhFisi1Click()
{
    core::Session &s = m_form.session();
    const StockDocument &doc = m_document;
    // A header in edit may hold a voucher number that is not stored yet, so the user is asked to
    // save first.
    if (headerEditing(doc)) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    // Without a header record the number counts as 0 and ends in the same message as a slip that
    // has no voucher.
    const double voucher = doc.header.isActive() && !doc.header.isEmpty()
                               ? doc.header.fieldByName(u"MHFISNO"_s).asFloat()
                               : 0;
    if (voucher <= 0) {
        core::UyariGoster(messages::NoLinkedVoucher);
        return;
    }
    // The number on the slip can outlive the voucher itself, so the row is looked for before the
    // form opens on it.
    platform::Query found(s.DBConn, u"SELECT 1 FROM MHFISM WHERE FISNO = :FISNO"_s);
    found.exec({{u"FISNO"_s, voucher}});
    if (!found.next()) {
        core::UyariGoster(messages::LinkedVoucherNotFound);
        return;
    }
    s.registry().part<core::FormOpeners>().open(u"mhFisGirisiAc"_s,
                                               core::OpenerCall{.session = s,
                                                                .csorgu = platform::SqlCondition::equals(u"FISNO"_s, voucher),
                                                                .cActivePage = u"1"_s,
                                                                .sender = &m_form});
}

} // namespace vexa::invoicing

namespace vexa::invoicing {

// Puts a stored text into the slip's note in two steps: the list returns only the text's code,
// then a query fetches the text for it.
void SlipMenuTools::AciklamaListesiClick()
{
    core::Session &s = m_form.session();
    platform::Dataset &header = m_document.header;
    if (!header.isActive() || header.isEmpty())
        return;
    framework::LookupRequest request;
    request.table = u"TEKLIFNOT"_s;
    request.order = u"YAZIKODU"_s;
    request.keyField = u"YAZIKODU"_s;
    const framework::LookupResult chosen = framework::ListedenSec(s, request);
    // A cancelled list, an empty result and a blank code all leave the note as it was.
    if (!chosen || chosen->isEmpty() || chosen->first().trimmed().isEmpty())
        return;
    platform::Query text(s.DBConn, u"SELECT YAZI FROM TEKLIFNOT WHERE YAZIKODU = :YAZIKODU"_s);
    text.exec({{u"YAZIKODU"_s, chosen->first()}});
    if (!text.next())
        return;
    // The header goes into edit only once the text has been found, so a code without a row does
    // not open an edit.
    if (!header.isEditing())
        header.edit();
    // The chosen text replaces the whole note and is not added to it. The header stays in edit, so
    // the user can still change or cancel it.
    header.fieldByName(u"FISACIK"_s).setValue(text.value(0).toString());
}

} // namespace vexa::invoicing
