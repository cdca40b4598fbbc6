#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}
namespace vexa::framework {
class DataGrid;
class GridLevel;
class TDokYonet;
class TfBaseFormDB;
} // namespace vexa::framework

namespace vexa::accounts {

class AccountDetailLists;
class SideListEditing;
enum class CardPage;
enum class DetailList;
enum class SideList;
struct CardVisibility;

/// The activity page's buttons beside "Yeni Aktivite".
enum class ActivityButton {
    Rapor, ///< sbAktiviteRap "Aktivite Raporu"
    Sms,   ///< sbSMSGonder "SMS"
    Faks,  ///< sbFaxEkle "Faks"
    Email, ///< sbEmailEkle "E-Mail"
};

/// What the controls of the card's pages ask the card to do.
struct CardPageActions
{
    std::function<void(ActivityButton)> activity;
    std::function<void(DetailList)> newRow;
    std::function<void(DetailList)> openRow;
    std::function<void()> deletePhone;
    std::function<void()> openRelatedCard;
    std::function<void(SideList)> deleteSideRow;
    std::function<void(SideList, const QString &column)> chooseCode;
};

/// The pages of the account card beside its own fields: the entry pages
/// with their screens, the control questions and the reminder page, and
/// under "Bilgi" the panel `Panel1` with the detail pages `PageDetay`, each
/// list's grid in its list design and its buttons, and the attachment
/// panel. It builds the controls; the card decides what they do.
class AccountCardPages
{
public:
    AccountCardPages(framework::TfBaseFormDB &card, core::Session &session, platform::Dataset &record,
                     AccountDetailLists &lists, SideListEditing &sides, CardPageActions actions);
    ~AccountCardPages();

    /// The screens of the entry pages and the note icon beside KODU, once
    /// the card has built its own screen.
    void buildScreens();
    /// Shows the pages, menu items' pages and buttons `visibility` shows.
    void apply(const CardVisibility &visibility);
    /// `Panel1` from under the lowest label of "Bilgi" to 130 pixels above
    /// the form's bottom, as wide as the page.
    void placePanel();
    /// Enables the new quotation, opportunity and order buttons (not on a
    /// card being inserted).
    void enableNewDocuments(bool enabled);

    QWidget *page(CardPage page) const;
    QTabWidget *PageDetay() const;
    QFrame *Panel1() const;
    QFrame *Panel2() const;
    QLabel *imgNotYaz() const;
    framework::TDokYonet *DokYonet1() const;
    framework::DataGrid *grid(DetailList list) const;
    framework::DataGrid *sideGrid(SideList list) const;
    framework::GridLevel &sideLevel(SideList list) const;
    /// A button by its component name (`sbYeniKisi` …), nullptr for none.
    QToolButton *button(const QString &name) const;

    /// The list whose grid `control` is or lies in.
    std::optional<DetailList> listOf(const QWidget *control) const;
    std::optional<SideList> sideListOf(const QWidget *control) const;
    /// The field of the current column of a side list's grid.
    QString currentSideColumn(SideList list) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
