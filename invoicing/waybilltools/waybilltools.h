#pragma once

#include <functional>

class QString;
class QWidget;

namespace vexa::framework {
class Tfmastdet2;
}

namespace vexa::invoicing {

class StockDocument;

/// The waybill form's outputs and conversions (docs/waybill-tools.md): the
/// text print of design F_IRS1 and its design list, the PDF form of kind
/// "I", the Excel output of F_IRSXLS and its design list, the copies and
/// the received-return order. Each works on the stored waybill only: `saved`
/// is the form's own check ("Önce kaydetmelisiniz"). The prints of a sale
/// or a given return ask about an e-waybill account first.
class WaybillTools
{
public:
    WaybillTools(framework::Tfmastdet2 &form, StockDocument &document, std::function<bool()> saved);

    /// "İrsaliye Yazdır": FormBasim of F_IRS1, the output the user chooses.
    void FaturaBas1Click();
    /// "İrsaliye Yazdır (Form)": form2pdfAc("I", FISNO).
    void PdfDkm1Click();
    /// "İrs.Dizayn": the design list of F_IRS1.
    void FatDizayn1Click();
    /// "Excel Dökümü": F_IRSXLS, named by IRSDOCFMT, mailed to SIPVEREN's
    /// account.
    void ExcelDkm1Click();
    /// "Excel Form Dizaynı": the design list of F_IRSXLS for Excel.
    void ExcelFormDizayn1Click();
    /// "İade Alınan Sipariş Geçişi": the order made from this waybill opened
    /// again, or a new received-return order built from its lines.
    void iadeAlmSipari1Click();
    /// "Kopyasını Oluştur": irsaliyeKopya of the waybill's own kind.
    void irsaliyeKopyala1Click();
    /// "Konsinye Giriş İrsaliye Geçiş": irsaliyeKopya into "Konsinye giriş".
    void KonsinyeGirisGec1Click();
    /// "Seri No Takip": the serial tracking on the waybill's account and
    /// number (serinotakipAc).
    void SerinoTakip1Click();
    /// A new waybill of `kind` opened on a form of its own (this form its
    /// sender) and filled with this waybill's header and every line through
    /// SatirEkleIrsaliye, numbered after this one with "-2", then
    /// re-totalled and saved, which gives it its own key and follow-up
    /// reference; it is not invoiced and has no serial numbers. A line the
    /// new waybill refuses stops the copy there, the new waybill unsaved on
    /// the screen and nothing stored; so does a refused save. This waybill
    /// goes back to its first line.
    void irsaliyeKopya(const QString &kind);

private:
    /// The form holds a waybill: its header open on a record.
    bool hasWaybill() const;
    /// A waybill as stored: the form's check (which says "Önce
    /// kaydetmelisiniz"), then hasWaybill.
    bool storedWaybill();
    /// storedWaybill and the e-waybill question of the prints.
    bool printAllowed();

    framework::Tfmastdet2 &m_form;
    StockDocument &m_document;
    std::function<bool()> m_saved;
};

} // namespace vexa::invoicing
