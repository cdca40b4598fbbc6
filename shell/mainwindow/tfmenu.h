#pragma once

#include <QMainWindow>
#include <memory>

class QMdiArea;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The main window: module windows open as tabbed children of its MDI area.
/// While it lives it is the window host (framework::openChildWindow), so
/// every form and preview opens as a tab, deleted when its tab closes.
class Tfmenu : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char *ApplicationTitle = "Vexa Bilgi Yönetim Sistemleri";
    static constexpr int KeepAliveMinutes = 5;

    explicit Tfmenu(core::Session &session, QWidget *parent = nullptr);
    ~Tfmenu() override;

    QMdiArea *mdiArea() const;

    /// The menu dispatcher: performs the action of menu code `cfn` (see
    /// MenuActions), this window being the sending form.
    void u4fprg(const QString &cfn);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell
