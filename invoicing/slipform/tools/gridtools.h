#pragma once

#include "invoicing/slipform/tools/linemove.h"

#include <QObject>

#include <functional>

class QFrame;
class QKeyEvent;
class QMenu;
class QTableView;
class QToolButton;

namespace vexa::framework {
class DbRichEdit;
class Tfmastdet2;
} // namespace vexa::framework

namespace vexa::invoicing {

class LineDescriptionEditor;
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
    /// The document follows the current cell of the lines grid `view`: the
    /// column left and the one entered, then `followed` with the column
    /// entered, and the user's cell kept after a re-total.
    void followCells(QTableView &view, std::function<void(int column)> followed = {});
    /// "..." on a line cell: the list of the column's codes (the
    /// document's code columns), the one chosen put into the line.
    void pickLineCode();

    /// Writes `field` of the line's stock card into the line's STOKACIK.
    void AciklamaEkle(const QString &field, const QString &stockCode);
    void KayitTasi(LineMove direction);
    /// The bulk serial entry of the current line ("Sayım fişi" on a count).
    void SeriNoGirisi();
    /// "Alternatif Stok": the line's item replaced by one of its
    /// alternates, as if chosen in its column.
    void MuadilSec();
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
    /// "Alternatif Stok", on the slips of the object codes that offer it.
    QToolButton *sbMuadil;
    QMenu *AciklamaMenu;
    // The long description's panel (LineDescriptionEditor).
    QFrame *richpanel;
    framework::DbRichEdit *dbRichEdit;
    QToolButton *richbuton;

private:
    void retotal();

    framework::Tfmastdet2 &m_form;
    StockDocument &m_document;
    LineDescriptionEditor *m_description;
};

} // namespace vexa::invoicing
