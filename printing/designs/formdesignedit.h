#pragma once

#include "framework/lists/printlist.h"
#include "framework/lookups/lookuprequest.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::printing {

class DesignMaster;

/// What the form-design editor ("Rapharm Form Dizaynı") does, without its
/// window: one form design of the firm (kind "F"), its master row edited in
/// a record that "Kaydet" stores (DesignMaster), and its field rows (empty
/// SECTIP) written one by one as the user leaves each, in the order YATAY,
/// DIKEY, RAPHARNO. A field row is appended only under a stored master with
/// a number ("Lütfen Master bilgilerini boş geçmeyiniz"); a SAHA beginning
/// "PARAYAZ(" must end with ")" and have its DOSYA (AmountWordsRule).
/// `document` is what the design list was opened with: its datasets print
/// the preview and name the "GECFAT" rows' table.
class FormDesignEdit
{
public:
    FormDesignEdit(core::Session &session, const framework::PrintListRequest &document);
    ~FormDesignEdit();

    DesignMaster &master() const;
    platform::QueryDataset &fields() const;

    /// Opens the design list's current design `code` `number`: its master in
    /// edit at once, its field rows.
    void open(const QString &code, const QString &number);
    /// "Yeni Kayıt": a pending field row stored, no field rows (adding one is
    /// refused) until the new master of the same code is saved.
    void startNew();
    /// "Kaydet": a pending field row stored, the master stored, the field
    /// rows opened on the master's code and number.
    void save();
    /// "Vazgeç": the master's edit dropped; the design list's current design
    /// read again, its field rows with it when it exists.
    void discard();
    /// "İptal": the design deleted, master and every row of its kind; a new
    /// master not yet saved is only dropped.
    void remove();
    /// The font dialog's choice: the master in edit takes it.
    void setFont(const QString &name, int size);
    /// Closing: the master's edit dropped, a pending field row stored, the
    /// field rows closed.
    void close();

    /// The lookups of the current field row's DOSYA and SAHA; the SAHA of a
    /// "GECFAT" row looks among the fields of the table whose name the
    /// document gives its lines.
    framework::LookupRequest tableLookup() const;
    std::optional<framework::LookupRequest> fieldLookup() const;

    /// "Önizleme": the document through the master's number as stored.
    void print() const;

private:
    void openFields(const QString &code, const QString &number);
    void checkAmountWords(platform::Dataset &row) const;

    core::Session &m_session;
    framework::PrintListRequest m_document;
    QString m_code;
    QString m_number;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing
