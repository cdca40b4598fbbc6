#pragma once

// The state the two halves of the base forms' machinery share:
// tfbaseformdb.cpp (the form, its pages and the edit cycle) and
// tfbaseformdblist.cpp (the list page).

#include "framework/forms/liststatement.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/recordeditor.h"
#include "framework/forms/tfbaseformdb.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/querydataset.h"

#include <QPointer>
#include <QStringList>
#include <memory>

namespace vexa::framework {

inline const QString InsertRight = QStringLiteral("INS");
inline const QString UpdateRight = QStringLiteral("UPD");
inline const QString DeleteRight = QStringLiteral("DEL");

/// Each ";"-ended entry of a list kept as text.
inline QStringList entries(const QString &list)
{
    return list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

struct TfBaseFormDB::Private
{
    Private(core::Session &s, FormKind k)
        : session(s)
        , kind(k)
    {
    }

    core::Session &session;
    FormKind kind;
    QToolButton *reportButton = nullptr;
    platform::Dataset *record = nullptr;
    std::unique_ptr<RecordEditor> editor;
    LookupFields lookupFields;
    Setup setup;
    std::unique_ptr<platform::QueryDataset> qry;
    std::unique_ptr<GridLevel> level;
    ListSource source;
    ListStatement statement;
    QString orderColumn;
    platform::Dataset::Subscription recordNotices;
    platform::Dataset::Subscription listNotices;
    platform::Dataset::State lastState = platform::Dataset::State::Inactive;
    /// The entry page's key controls, found by the names `aindex` held
    /// when they were looked up: every change of state sets them.
    bool keyControlsFound = false;
    QString keyControlNames;
    QList<QPointer<QWidget>> keyControls;
    const QList<QPointer<QWidget>> &keyControlsOf(QWidget &form, const QString &aindex);
    /// Pages are being switched by the form itself: no second check.
    bool switching = false;
    int shownPage = 0;
};

} // namespace vexa::framework
