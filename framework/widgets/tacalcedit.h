#pragma once

#include <QLineEdit>
#include <optional>

namespace vexa::framework {

/// A number edit outside any dataset: right-aligned, Turkish separators
/// ("." groups thousands and is put in while typing, "," starts the
/// decimals), at most `decimals()` decimals, none at all with 0. An empty
/// text is 0, and 0 shows as "0". F6 opens the calculator ("Hesap
/// Makinesi") on the edit's value; its result, rounded to the decimals,
/// becomes the value.
class TaCalcEdit : public QLineEdit
{
public:
    explicit TaCalcEdit(QWidget *parent = nullptr);
    ~TaCalcEdit() override;

    int decimals() const { return m_decimals; }
    /// Rounds the value to `decimals` (0 or more).
    void setDecimals(int decimals);

    /// The number the text holds (0 for an empty text).
    double value() const;
    /// Shows `value` rounded half away from zero to the decimals.
    void setValue(double value);

    /// The number of an edit's text ("1.234,5"); none for a text that is no
    /// number. An empty text is 0.
    static std::optional<double> readNumber(const QString &text);

    /// Opens the calculator; on its OK the result becomes the value.
    void openCalculator();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_decimals = 2;
};

} // namespace vexa::framework
