#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class Progress;
}

namespace vexa::stock {

/// "Sayım Kabul" (docs/stock-counts.md): turns the saved count `fisNo` into
/// stock. After the period check of its date, the warning that the count
/// goes and the question "Sayım kabul yapacak mısınız ?", it refuses a count
/// without depot ("İşlem yapılmadı") or with a line whose stock has no
/// card, then in one transaction writes the closed "Sayım" slip; per stock
/// with a difference, one exit carrier with all its serials in stock at the
/// depot and an entry carrier with each of its lines' counted serials; per
/// line its difference (SayimHareketYaz), its shelf becoming its card's;
/// copies the lines to their history and deletes the count. `progress`
/// moves by line and may cancel, which rolls everything back (framework::WorkCancelled). Returns the slip's key; 0 when the user said no.
double SayimKabul(core::Session &session, double fisNo, framework::Progress &progress);

/// SayimKabul in its two halves, so that a window shows the progress of
/// the second alone: the checks and questions before anything is written
/// (false when the user said no), then the writing, which holds the count
/// first and refuses "İşlem yapılmadı" when it is gone.
bool confirmCountAcceptance(core::Session &session, double fisNo);
double postCountAcceptance(core::Session &session, double fisNo, framework::Progress &progress);

} // namespace vexa::stock
