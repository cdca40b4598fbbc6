#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QAction;
class QBoxLayout;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class TaDateEdit;
}

namespace vexa::ledger {

/// Names `window` `name`, captions it `title`, gives it `size` and lets it
/// free itself when closed; returns its layout, the toolbar's and the
/// options' place, without margins.
QVBoxLayout *queryWindowLayout(QWidget *window, const QString &name, const QString &title, QSize size);

/// The toolbar of a ledger query window: its one action and "Çıkış".
struct QueryToolBar
{
    QToolBar *bar = nullptr;
    QAction *run = nullptr;
    QAction *exit = nullptr;
};

/// Adds the toolbar of `window` to `layout`: the action `runName` captioned
/// `runCaption` with image `image`, which runs `run` as a control event, and
/// "Çıkış" named `exitName`, which closes `window`; both buttons of size
/// `button`.
QueryToolBar addQueryToolBar(QWidget *window, QBoxLayout *layout, core::Session &session, const char *runName,
                             const QString &runCaption, int image, QSize button, std::function<void()> run,
                             const char *exitName = "btnCikis");

/// The first and the last day of a query's date range.
struct DateRangeEdits
{
    framework::TaDateEdit *from = nullptr;
    framework::TaDateEdit *to = nullptr;
};

/// The two empty date fields of a range, named `fromName` and `toName`.
DateRangeEdits newDateRange(QWidget *parent, const QString &fromName, const QString &toName);

/// Shows 1 January to 31 December of the working year (this year's while the
/// session has no day).
void showWorkingYear(const DateRangeEdits &range, const core::Session &session);

} // namespace vexa::ledger
