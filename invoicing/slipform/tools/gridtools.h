#pragma once

#include "invoicing/slipform/tools/linemove.h"

#include <QObject>

class QFrame;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace vexa::framework {
class DbRichEdit;
class Tfmastdet2;
} // namespace vexa::framework

namespace vexa::invoicing {

class StockDocument;

/// The tools of the slip form's line grid: the buttons beside it
/// ("Açıklama ekle" with its description menu, a line up or down, the
/// serial entry), their keys (Ctrl+Up, Ctrl+Down, Ctrl+N), the re-total on
/// the arrow and page keys, the long-description editor over a STOKACIK
/// cell and the menu items "Stok Fiyat Bilgi" and "Kopyasını Oluştur".
/// The waybill form's grid has them too, without "Açıklama ekle"; its copy
/// is its own.
class SlipGridTools final : public QObject
{
public:
    SlipGridTools(framework::Tfmastdet2 &form, StockDocument &document);
    ~SlipGridTools() override;

    /// Once the form has laid out its grid: the editor follows its cells.
    void install();
    /// The buttons work only while the header is edited.
    void followState();
    /// A key in the line grid, after the form's own.
    void keyDown(QKeyEvent &key, bool &consumed);

    /// Writes `field` of the line's stock card into the line's STOKACIK.
    void AciklamaEkle(const QString &field, const QString &stockCode);
    void KayitTasi(LineMove direction);
    /// The bulk serial entry of the current line ("Sayım fişi" on a count).
    void SeriNoGirisi();
    /// "Stok Fiyat Bilgi": a price entry of the line's item into the line.
    void StokFiyatBilgi();
    /// "Kopyasını Oluştur": a new slip of the same kind with these lines,
    /// saved when every line is taken and its number completed.
    void KopyasiniOlustur();
    /// "Kapat" of the long-description editor: the line posted, the editor
    /// hidden.
    void closeDescriptionEditor();

    QToolButton *btnAciklama;
    QToolButton *btnYukari;
    QToolButton *btnAsagi;
    QToolButton *btnSeriNo;
    QMenu *AciklamaMenu;
    QFrame *richpanel;
    framework::DbRichEdit *dbRichEdit;
    QToolButton *richbuton;
    /// The editor may open on the focused STOKACIK cell.
    bool editcontrol = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retotal();
    void followCell();
    void hideDescriptionEditor();

    framework::Tfmastdet2 &m_form;
    StockDocument &m_document;
};

} // namespace vexa::invoicing
