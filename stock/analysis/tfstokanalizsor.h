#pragma once

#include "framework/forms/listreportwindow.h"

class QListWidget;

namespace vexa::stock {

struct MovementAnalysisOptions;

/// "Stok Hareket Analiz" (menu "131401"): the movement lines of the ticked
/// slip kinds and the conditions, handed to the pivot window, one row per
/// line with its incoming and outgoing quantities and amounts. It has only
/// its conditions; "Liste" opens a pivot window each time.
class TfstokAnalizSor : public framework::ListReportWindow
{
public:
    explicit TfstokAnalizSor(core::Session &session, QWidget *parent = nullptr);
    ~TfstokAnalizSor() override;

    /// The ticked kinds, quoted and separated by commas, as the last run
    /// found them.
    QString cFisturu;

    /// The opening: the conditions and the kinds that occur in the movement
    /// lines, "Alış" and "Satış" ticked.
    void MasterShow();

    /// The kinds' check list.
    QListWidget &chklstIslah() const;
    MovementAnalysisOptions options() const;

protected:
    void SorguAc() override;

private:
    QListWidget *m_kinds = nullptr;
};

/// Opens the movement analysis as a child window.
TfstokAnalizSor *stokAnalizSorAc(core::Session &session);

} // namespace vexa::stock
