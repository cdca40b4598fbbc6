#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;

namespace vexa::core {
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::stock {

class ProductTree;

/// "Ürün Ağacı": the product tree edited in memory and saved whole. Only
/// the window that holds the tree's lock edits it; another shows it
/// read-only and names the holder.
class Tfstokagac final : public QWidget
{
public:
    explicit Tfstokagac(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokagac() override;

    QToolBar *ToolBar1;
    QAction *Button_OK;
    QAction *Button_Cancel;
    /// Shown only read-only: who edits the tree.
    QLabel *lblKilit;
    QTreeWidget *cxStokAgac;
    QMenu *ppMenu;
    QAction *AnaGrupEkle1;
    QAction *AltGrupEkle1;
    QAction *AltStokEkle1;
    QAction *Kopyalanan1;
    QAction *YukariTasi1;
    QAction *AsagiTasi1;
    QAction *BaslikDegistir1;
    QAction *Sil1;

    ProductTree &tree() const;
    /// UREFNO of the focused node, 0 without one.
    double focused() const;
    void focusNode(double urefno);

    /// Shows or hides the items for a popup over a node or over none.
    void ppMenuPopup(bool overNode);
    void AnaGrupEkle1Click();
    void AltGrupEkle1Click();
    void AltStokEkle1Click();
    void Kopyalanan1Click();
    void YukariTasi1Click();
    void AsagiTasi1Click();
    void BaslikDegistir1Click();
    void Sil1Click();
    /// "    Kaydet    ": after a Yes, the tree replaces the stored one.
    void Button_OKClick();
    /// A double click on an item opens its stock card.
    void cxStokAgacDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addGroup(double parent);
    /// Shows the tree again, the given node focused.
    void rebuild(double focus);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Registers the form class "Tfstokagac" (menu "130105").
void registerProductTree(core::Registry &registry);

} // namespace vexa::stock
