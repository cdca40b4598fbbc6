#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
class Registry;
} // namespace vexa::core

namespace vexa::shell {

/// "Kayıt Geçmişleri Listesi": the history rows of twenty kinds of record
/// (or one) for a date range, optionally of one kind of change and one
/// user (query block LOGLIST), in list design "L_LOGLIST"; a double click
/// opens the record-history viewer on the row's record. The list is one
/// statement over the history tables: nothing is created in the database.
class TfLogList : public framework::ListReportWindow
{
public:
    explicit TfLogList(core::Session &session, QWidget *parent = nullptr);

    /// Opening: both dates the working date, "Tamamı" everywhere, the query
    /// page.
    void FormShow() override;
    /// The viewer on the current row's record.
    void cxGrid_NView1CellDblClick();

protected:
    /// "Rapor tarihi giriniz" without both dates; else reads the list for
    /// the conditions.
    void SorguAc() override;
};

/// Opens the change-history list (menu "3419").
TfLogList *LogListAc(core::Session &session);
/// Registers the opener "LogListAc".
void registerHistoryList(core::Registry &registry);

} // namespace vexa::shell
