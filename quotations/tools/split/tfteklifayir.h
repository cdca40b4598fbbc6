#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace vexa::core {
struct OpenerCall;
class Session;
} // namespace vexa::core

namespace vexa::quotations {

/// "Konuma Göre Ayır": the locations of one quotation's lines with check
/// boxes (quotationLocations: the empty one for the lines without a
/// location), the first focused, none ticked; "Tümünü Seç" ticks all, "Tüm
/// Seçimi Kaldır" clears all, "Ayır" (or Enter) makes a new quotation of
/// the ticked locations' lines (splitQuotation) and stays open for the next
/// split, "Vazgeç" (or Esc) closes. A child window of its own, freed when it
/// closes.
class TfTeklifAyir final : public QWidget
{
public:
    TfTeklifAyir(core::Session &session, double fisno, QWidget *parent = nullptr);

    double nMasterFisNo = 0;

    QListWidget *CheckListBox1;
    QPushButton *btnTumunuSec;
    QPushButton *btnSecimiKaldir;
    QPushButton *btnAyir;
    QPushButton *btnVazgec;

    /// The locations listed and the caption's suffix.
    void FormShow();
    void btnTumunuSecClick();
    void btnSecimiKaldirClick();
    void btnAyirClick();
    /// The ticked locations, in the list's order.
    QStringList checkedLocations() const;

private:
    void checkAll(bool checked);

    core::Session &m_session;
};

/// The split's opening: the quotation's key (nFisNo).
struct QuotationSplitOpening
{
    double nFisNo = 0;

    static QuotationSplitOpening fromCall(const core::OpenerCall &call);
};

/// TeklifAyirAc: creates the split window of the quotation and shows it.
TfTeklifAyir *TeklifAyirAc(core::Session &session, const QuotationSplitOpening &opening);

} // namespace vexa::quotations
