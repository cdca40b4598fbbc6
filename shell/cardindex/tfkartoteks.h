#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::shell {

/// "Kartoteks Listesi": the card-index owners (KULL), each opening its
/// cards (double click, Enter) or its entry ("Dü&zelt") after its password
/// when it has one. Every user sees every owner; an owner's password guards
/// both of its windows.
class Tfkartoteks final : public QWidget
{
public:
    explicit Tfkartoteks(core::Session &session, QWidget *parent = nullptr);
    ~Tfkartoteks() override;

    QToolBar *ToolBar1;
    QAction *btnYeni;
    QAction *btnDuzelt;
    QAction *btnCikis;
    framework::DataGrid *DBGrid1;

    platform::QueryDataset &kull() const;
    framework::GridLevel &DBGrid1View() const;

    void FormShow();
    /// Reads the owners again, staying on the current one.
    void kullRefresh();
    /// "Ye&ni Kayıt": the editor for a new owner.
    void btnYeniClick();
    /// "Dü&zelt": the current owner's entry, after its password.
    void btnDuzeltClick();
    /// Double click and Enter: the current owner's cards, after its password.
    void DBGrid1DblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// The current owner's code and stored password; false on an empty list.
    bool currentOwner(QString &code, QString &stored) const;

    struct Private;
    std::unique_ptr<Private> d;
};

/// Registers the form class "Tfkartoteks" (menu "3407").
void registerCardIndex(core::Registry &registry);

} // namespace vexa::shell
