/*
 * Builds the common parts of the ledger query windows: the window's layout, a toolbar with a run
 * and an exit action, and a pair of date fields. The layout comes first because the toolbar is
 * added to it; the date range is filled in a separate step.
 */
#include "ledger/books/querycontrols.h"

#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QVBoxLayout *queryWindowLayout(QWidget *window, const QString &name, const QString &title, QSize size)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    // The window deletes itself on closing, so a pointer kept to it must not be used afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(size);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QueryToolBar addQueryToolBar(QWidget *window, QBoxLayout *layout, core::Session &session, const char *runName,
                             const QString &runCaption, int image, QSize button, std::function<void()> run,
                             const char *exitName)
{
    QueryToolBar t;
    t.bar = framework::newFormToolBar(window, 50);
    t.run = framework::addFormButton(t.bar, session, runName, runCaption, image, button);
    t.exit = framework::addFormButton(t.bar, session, exitName, u"Çıkış"_s, 0, button);
    // `window` is the context object, so the connection ends with it and `run` may refer to the
    // window's members.
    QObject::connect(t.run, &QAction::triggered, window, [run = std::move(run)] { framework::runControlEvent(run); });
    QObject::connect(t.exit, &QAction::triggered, window, &QWidget::close);
    layout->addWidget(t.bar);
    return t;
}

DateRangeEdits newDateRange(QWidget *parent, const QString &fromName, const QString &toName)
{
    DateRangeEdits range{new framework::TaDateEdit(parent), new framework::TaDateEdit(parent)};
    range.from->setObjectName(fromName);
    range.to->setObjectName(toName);
    return range;
}

void showWorkingYear(const DateRangeEdits &range, const core::Session &session)
{
    // The session's day decides the year, and the system date steps in when that day is not valid.
    const int year = (session.Bugun.isValid() ? session.Bugun : QDate::currentDate()).year();
    range.from->setDate(QDate(year, 1, 1));
    range.to->setDate(QDate(year, 12, 31));
}

} // namespace vexa::ledger
