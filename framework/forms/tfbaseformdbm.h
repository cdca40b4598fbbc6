#pragma once

#include "framework/forms/tfbaseformdb.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vexa::platform {
class Database;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::framework {

/// The base of a form that lists and edits the rows of one table through an
/// edit buffer: the entry page copies the row, read afresh by its key, into
/// `dSet`; the screen design's controls edit the copy; a save writes back
/// only the fields that changed, with the history row, in one transaction,
/// the record locked from the first edit to the post, cancel or delete.
///
/// A derived form is mostly declaration:
///
///     void Tfkoy::MasterShow()
///     {
///         cTblName = "KOY"; cmodul = "M_KOY"; objkod = "1375";
///         TfBaseFormDBM::MasterShow();
///     }
///
/// Its opener creates it, opens it through openChildWindow, sets the
/// opening fields and calls MasterShow.
class TfBaseFormDBM : public TfBaseFormDB
{
public:
    explicit TfBaseFormDBM(core::Session &session, QWidget *parent = nullptr);
    ~TfBaseFormDBM() override;

    /// The table the form edits; "L_" + `cLstName` (when set) or + the
    /// table is its list design.
    QString cTblName;
    QString cLstName;
    /// The connection of the list and the buffer's statements; the
    /// session's when left unset.
    platform::Database *conn = nullptr;
    /// The opener's check of a save, before its transaction, with the form
    /// as sender; it refuses by its message and Abort.
    std::function<void(QWidget *sender)> u4BeforePost;
    /// While set, the buffer records no changes and writes nothing back,
    /// and state changes skip the rights and the defaults.
    bool TempWorking() const;
    void setTempWorking(bool working);
    /// The key columns of the table.
    QStringList cPKey() const;

    /// The edit buffer.
    platform::MemoryDataset &dSet;

    void MasterShow() override;
    /// Loads the buffer from the list's current row.
    void Data2Temp();
    /// Writes the buffer's changed fields to the table.
    void Temp2Data();

protected:
    QString searchText() const override;
    void loadEntryRecord() override;
    void leaveEntryRecord() override;
    void releaseRecord() override;
    void BeforePostCalistir() override;

private:
    std::unique_ptr<platform::MemoryDataset> m_buffer;
};

} // namespace vexa::framework
