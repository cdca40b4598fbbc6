#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QMenu;
class QToolButton;

namespace vexa::quotations {

class QuotationDocument;
class Tfteklif;
class Tfteklif_RichEdit;

/// The texts of the quotation form beyond its screens:
///
/// - on the line panel "Açıklama ekle", "Açıklama 2 ekle", "Açıklama 3 ekle"
///   (sbUzunAcik, sbUzunAcik2, sbUzunAcik3), each popping up its menu of the
///   seven stock texts (PpMenuMH, PpMenuMH2, PpMenuMH3) that AciklamaEkle
///   writes into the current line's STOKACIK, STOKACIK2 or STOKACIK3, and
///   "Açıklama editör" (sbAciklama), the rich-text editor on the line's
///   STOKACIK; enabled while the lines may change;
/// - on "Diğer" a button "..." (BitBtn1 … BitBtn15) beside each header text
///   TEKACIK1 … TEKACIK15 that offers the code list "TEKACIK" + n;
/// - the notes of a stored quotation ("Notlar").
class QuotationTexts final : public QObject
{
public:
    QuotationTexts(Tfteklif &form, QuotationDocument &document);
    /// Closes an editor still open, while the lines it shows are there.
    ~QuotationTexts() override;

    /// Builds the buttons and menus once the screens are made; `other` is
    /// the page "Diğer".
    void build(QWidget &other);

    /// AciklamaEkle on the current line (quotations/texts/linedescriptions.h).
    void AciklamaEkle(const QString &cFldName, const QString &cStokKod, const QString &cFd);
    /// sbUzunAcikClick … sbUzunAcik3Click: the menu of target 1, 2 or 3.
    void sbUzunAcikClick(int target);
    /// sbAciklamaClick: the editor on the current line's STOKACIK.
    void sbAciklamaClick();
    /// BitBtn1Click … BitBtn15Click.
    void BitBtnClick(int number);
    /// Notlar1Click: the notes of the stored quotation ("TEKLIF~" and its
    /// FISNO); nothing for a new one.
    void Notlar1Click();

    /// The menu of target 1, 2 or 3.
    QMenu *menu(int target) const;
    /// The line panel's buttons: sbUzunAcik … sbUzunAcik3 (1 … 3), sbAciklama (0).
    QToolButton *lineButton(int target) const;
    /// The header text button BitBtn1 … BitBtn15; nullptr when its text is
    /// not on the page.
    QToolButton *headerButton(int number) const;
    /// The rich-text editor open, or nullptr.
    Tfteklif_RichEdit *richEdit() const;

private:
    void followState();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
