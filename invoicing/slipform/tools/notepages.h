#pragma once

#include <QString>

class QTabWidget;
class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DbRichEdit;
class RichTextBar;
class TDokYonet;
} // namespace vexa::framework
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The note and documents pages of a slip or waybill header.
struct NotePages
{
    /// The rich text of FISACIK and its formatting buttons.
    framework::DbRichEdit *note;
    framework::RichTextBar *noteBar;
    /// The documents of the header by `documentKey` (FATNO, IRSNO) and
    /// account.
    framework::TDokYonet *documents;
};

/// A page appended to the header's pages.
QWidget *addHeaderPage(QTabWidget &pages, const QString &caption, const QString &objectName);

/// The note page edits the header's `noteColumn` as rich text; the
/// documents page lists the BELGE rows whose `documentKey` and KODU are the
/// header's `headerKey` and KODU.
NotePages buildNotePages(core::Session &session, platform::Dataset &header, QWidget &notePage, QWidget &documentsPage,
                         const QString &documentKey, const QString &headerKey = QStringLiteral("FISNO"),
                         const QString &noteColumn = QStringLiteral("FISACIK"));

} // namespace vexa::invoicing
