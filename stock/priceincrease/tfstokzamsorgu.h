#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class ConditionPage;
}

namespace vexa::stock {

class TfStokZam;

/// "Stok Kart Sorgu": the rule and the cards of a new price increase batch,
/// its conditions the query block "STOKZAMSORGU". "Tamam" copies them into
/// the batch form and lets it start the batch; a rule with neither or both
/// of the percentage and the fixed amount stays open.
class TfStokZamSorgu : public QDialog
{
public:
    TfStokZamSorgu(core::Session &session, TfStokZam &batch, QWidget *parent = nullptr);
    ~TfStokZamSorgu() override;

    framework::ConditionPage &conditions() const;

    /// The conditions as on opening: the base price "Alış Fiyatı".
    void FormShow();
    /// "     Tamam    ".
    void ToolButton1Click();
    /// "Çıkış".
    void ToolButton3Click();

    QToolBar *ToolBar1;
    QAction *ToolButton1;
    QAction *ToolButton3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Shows the dialog for `batch` modally and frees it; true when it closed
/// with "Tamam".
bool StokZamSorguAc(core::Session &session, TfStokZam &batch);

} // namespace vexa::stock
