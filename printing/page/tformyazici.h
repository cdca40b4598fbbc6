#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace vexa::printing {

/// Whether the lines a page gives keep their trailing blanks.
enum class TrimRight { No, Yes };

/// The in-memory text page a form design is placed on: 255 rows of 132
/// fixed-pitch columns, filled by Yaz and sent once per copy to one
/// destination. Rows hold only what code page 1254 can carry (anything else
/// is stored as "?"), so the preview shows what a printer receives.
class TFormYazici
{
public:
    static constexpr int Rows = 255;
    static constexpr int Columns = 132;
    /// Text never reaches the last two columns.
    static constexpr int LastWrittenColumn = 130;

    TFormYazici();

    /// The text of the latest Yaz, whole, also what fell off the right edge.
    QString FSonYazilanYazi;
    /// "D" condensed on the raw routes, anything else normal pitch.
    QString FKarakterBoyu;
    /// Page length in lines: rows 1 to FSayfaBoyu are written and sent. A
    /// value above Rows counts as Rows.
    int FSayfaBoyu = 0;
    /// Extra printer units between lines on the system-printer route.
    int FSatirAra = 0;
    QString FYaziciAdi;
    QString FFontName;
    int FFontSize = 0;
    /// "66", "33", another value (A4) or blank (the printer's own).
    QString FKagitBoyut;
    /// "S" tractor feed, another value manual feed, blank the printer's own.
    QString FKagitKaynak;

    /// Every row, not only the first FSayfaBoyu, back to 132 blanks.
    void Temizle();
    /// Places `Yazi` on row `Satir` from column `Sutun`; characters that
    /// would pass column 130 are dropped. Throws UserError "Yazıcı için
    /// hatalı satır ve/veya sütun bilgisi girildi." outside rows
    /// 1..pageLength() or columns 1..132, changing nothing.
    void Yaz(int Satir, int Sutun, const QString &Yazi);
    /// Rows 1 to pageLength(), whole (132 characters) or without trailing
    /// blanks.
    QStringList EkranaGonder(TrimRight trim) const;

    /// FSayfaBoyu bounded to 0..Rows.
    int pageLength() const;
    /// Row `satir` (1..Rows), 132 characters.
    const QString &row(int satir) const;

private:
    std::array<QString, Rows> m_rows;
};

/// `line` without its trailing blanks.
QString trimmedRight(const QString &line);

} // namespace vexa::printing
