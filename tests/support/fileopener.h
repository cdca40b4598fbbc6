#pragma once

#include <QObject>
#include <QStringList>

class QUrl;

namespace vexa::testing {

/// Stands in for the desktop's file opener while it lives: the files the
/// program asks the desktop to open are noted, none is opened.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    FileOpener();
    ~FileOpener() override;

    /// The local paths asked for, in order.
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl &url);
};

} // namespace vexa::testing
