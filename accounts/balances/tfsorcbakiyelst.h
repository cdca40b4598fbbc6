#pragma once

#include "framework/forms/listreportwindow.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vexa::accounts {

class BalanceList;
struct BalanceConditions;
enum class BalanceOrder;

/// "Cari Bakiye Listesi", the collections desk's working list: the
/// accounts with their debit and credit totals and balance, where the user
/// records a follow-up note and a colour category per account and saves
/// them to the cards, opens the account's statement, card, movements and
/// collection or payment list, prints two layouts and exports to Excel.
/// The list and its saving are BalanceList's; the window reads the
/// conditions (query block SORCBAKIYELST) and shows.
class Tfsorcbakiyelst : public framework::ListReportWindow
{
public:
    explicit Tfsorcbakiyelst(core::Session &session, QWidget *parent = nullptr);
    ~Tfsorcbakiyelst() override;

    /// The conditions as the page holds them; "Min.Tutar TL" becomes its
    /// absolute value.
    BalanceConditions conditions() const;
    BalanceOrder order() const;
    BalanceList &list() const;

    /// The conditions page with its defaults, nothing changed.
    void FormShow() override;
    /// "Rapor" and "Rapor 2": the portrait and the landscape layout.
    void tbRapor1Click();
    void tbRapor2Click();
    /// "V.G.Alacaklar": the receivables due of every account.
    void tbRapor4Click();
    /// "Kaydet": the changed notes and categories to the cards; cards that
    /// another user changed meanwhile are named and stay marked.
    void tbKaydetClick();
    /// "Çıkış" (Esc): with unsaved changes "Kaydetmeden çıkmak
    /// istiyormusunuz" first, then as the base's.
    void tbCikisClick();
    /// The account statement of the current row ("Cari Ekstre", a double
    /// click).
    void SpeedButton1Click();
    /// The current row's account card ("Cari Kart").
    void SpeedButton2Click();
    void CariHareketler1Click();
    void AyrntlTahsilatListesi1Click();
    void AyrntldemeListesi1Click();
    /// "Tahsilat Görüşme Notu": the current row's note in a multi-line box.
    void Aklama1Click();
    /// The current row's category.
    void KategoriUpd(const QString &cK);
    /// The search: from the first row when the text changes, onward from
    /// the current row for "Sonrakini Bul" (F3).

    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;
    QLineEdit *aramatext;
    QPushButton *btnSonrakiniBul;
    QLabel *lblKayitSay;
    QMenu *PopupMenu1;
    QAction *Aklama1;
    QMenu *Kategori1;
    QAction *CariKart1;
    QAction *CariEkstre1;
    QAction *CariHareketler1;
    QAction *AyrntlTahsilatListesi1;
    QAction *AyrntldemeListesi1;

protected:
    /// The listing, and the count of its rows.
    void SorguAc() override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    /// Whether the user lets unsaved changes go (true without any).
    bool mayDropChanges();
    /// The current row's account code, blank without rows.
    QString currentCode() const;
    /// Opens `opener` for the current row's account, when it has one.
    void openForAccount(const QString &opener, const QVariantHash &extras);

    std::shared_ptr<BalanceList> m_list;
};

/// Opens the account balance list as a child window.
Tfsorcbakiyelst *sorcbakiyelstAc(core::Session &session);

} // namespace vexa::accounts
