// The statement rows' formulas: precedence and order, signs, parentheses
// and blanks, references by their exact code, and every way a formula can
// fail.
#include "ledger/statements/formula.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace vexa::ledger::statements;
using namespace Qt::StringLiterals;

namespace {

// The codes with a dot and with a blank show that everything between the brackets is one code, not
// a number or two words.
const QHash<QString, double> Amounts{{u"1"_s, 450}, {u"2"_s, -1000}, {u"1.1"_s, 2.5}, {u"A B"_s, 7}};

double evaluate(const QString &formula)
{
    // An unknown code gives 0, the default of value() for a double, so [9]+1 is 1.
    return FormulHesapla(formula, [](QStringView code) { return Amounts.value(code.toString()); });
}

TEST(StatementFormula, EvaluatesByPrecedenceFromLeftToRight)
{
    // Equal operators group from the left: 14-3-1-1 is 9, where grouping from the right would give
    // 11, and 8/2/2 is 2 and not 8. A sign may follow an operator, so 5--3 is 8.
    const struct
    {
        const char *formula;
        double value;
    } cases[] = {
        {"2+3*4-6/2", 11},
        {"14-3-1-1", 9},
        {"8/2/2", 2},
        {"2*(3+4)", 14},
        {"-(2+3)*-2", 10},
        {"+5--3", 8},
        {"1.25*4 + 0.5", 5.5},
        {"3.", 3},
        {"  [1] - [2] ", 1450},
        {"[1.1]*2", 5},
        {"[A B]", 7},
        {"[9]+1", 1},
        {"[]", 0},
        {"-[2]/4", 250},
        {"((([1])))", 450},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(evaluate(QString::fromUtf8(c.formula)), c.value) << c.formula;
}

TEST(StatementFormula, RefusesWhatIsNoFormulaAndDivisionsByZero)
{
    // Positions count from 1 and name the first character that does not fit. In "1..2" that is the
    // third, because "1." is already a number. An unclosed bracket is reported where it opens.
    // [1]/[9] divides by zero because the unknown code counts as 0.
    const struct
    {
        const char *formula;
        const char *reason;
    } cases[] = {
        {"", "formül eksik bitiyor"},
        {"   ", "formül eksik bitiyor"},
        {"[1]+", "formül eksik bitiyor"},
        {"(1+2", "formül eksik bitiyor"},
        {"[1]*x", "5. karakterde beklenmeyen \"x\""},
        {"1 2", "3. karakterde beklenmeyen \"2\""},
        {"1..2", "3. karakterde beklenmeyen \".\""},
        {"1,5", "2. karakterde beklenmeyen \",\""},
        {".5", "1. karakterde beklenmeyen \".\""},
        {"1+2)", "4. karakterde beklenmeyen \")\""},
        {"2^3", "2. karakterde beklenmeyen \"^\""},
        {"[1]; DELETE FROM MHFISH", "4. karakterde beklenmeyen \";\""},
        {"[1", "1. karakterdeki \"[\" kapanmıyor"},
        {"[1]/0", "sıfıra bölünüyor"},
        {"[1]/(2-2)", "sıfıra bölünüyor"},
        {"[1]/[9]", "sıfıra bölünüyor"},
    };
    for (const auto &c : cases) {
        try {
            evaluate(QString::fromUtf8(c.formula));
            // A formula that is evaluated without an exception fails its case here, and the loop
            // goes on to the next one.
            ADD_FAILURE() << c.formula << " was evaluated";
        } catch (const FormulaError &error) {
            EXPECT_EQ(error.reason(), QString::fromUtf8(c.reason)) << c.formula;
        }
    }
}

} // namespace
