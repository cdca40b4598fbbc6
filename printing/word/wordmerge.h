#pragma once

#include "framework/lists/nameddataset.h"
#include "printing/word/worddocument.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::printing {

/// The pictures of stock items by their codes (as asked): each code's first
/// ".jpg" document; a code without one is left out.
using StockPictures = std::function<QHash<QString, WordPicture>(const QStringList &stockCodes)>;

/// What a Word template is filled from.
struct WordMergeData
{
    /// The datasets the template names, under the names the caller gives
    /// them (compared ignoring case): the record's header, its lines, the
    /// account and whatever else the caller prepared.
    QList<framework::NamedDataset> datasets;
    /// Memo fields keep their character formatting (TEKSTOKACIKFRMT "E");
    /// otherwise they take the formatting of their place.
    bool keepTextFormat = false;
    /// Written before each line number (TEKDETSATIR) unless blank.
    QString lineNumberPrefix;
    /// The pictures of TEKRESIM; unset: none.
    StockPictures stockPictures;
};

/// Fills `document` from the datasets (docs/word-merge.md):
///
/// - bookmarks named D__F or D__F__X get field F of dataset D's current
///   record (a float in its display format, a memo as its rich text), or
///   the amount in words of its ARATUTAR for PARAYAZTL, PARAYAZDOLAR,
///   PARAYAZEURO and PARAYAZSTERLIN; every bookmark is removed;
/// - a table whose cell (2, 1) holds "__" repeats its rows 2 to the last
///   once per record of the dataset named before that "__", and each of
///   their placeholder cells gets its values, one line per record and
///   placeholder ("DETSIRA" the record's number, "TEKRESIM" the stock's
///   picture), a cell of several placeholders each in its own font.
///
/// A dataset the list lacks leaves its placeholders out. Nothing moves the
/// datasets' cursors. A row the table lacks for a dataset's record, a
/// missing ARATUTAR or STOKKOD and an unreadable picture throw UserError.
void mergeDocument(const WordMergeData &data, WordDocument &document);

} // namespace vexa::printing
