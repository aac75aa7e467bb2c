// The calculator's key sequences, with the display after every key.
#include "main/core/CalculatorEngine.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

// Keys by their captions; a number is one key per character.
QList<CalcKey> keysOf(const QString& caption) {
    static const QHash<QString, CalcKey> named = {
        {QStringLiteral("."), CalcKey::Point},           {QStringLiteral("+/-"), CalcKey::ChangeSign},
        {QStringLiteral("EE"), CalcKey::Exponent},       {QStringLiteral("CE"), CalcKey::ClearEntry},
        {QStringLiteral("C"), CalcKey::Clear},           {QStringLiteral("+"), CalcKey::Add},
        {QStringLiteral("-"), CalcKey::Subtract},        {QStringLiteral("*"), CalcKey::Multiply},
        {QStringLiteral("/"), CalcKey::Divide},          {QStringLiteral("y^x"), CalcKey::Power},
        {QStringLiteral("("), CalcKey::OpenBracket},     {QStringLiteral(")"), CalcKey::CloseBracket},
        {QStringLiteral("="), CalcKey::Equals},          {QStringLiteral("INV"), CalcKey::Inverse},
        {QStringLiteral("1/x"), CalcKey::Reciprocal},    {QStringLiteral("x^2"), CalcKey::Square},
        {QStringLiteral("sqrt"), CalcKey::SquareRoot},   {QStringLiteral("ln"), CalcKey::Ln},
        {QStringLiteral("log"), CalcKey::Log},           {QStringLiteral("sin"), CalcKey::Sin},
        {QStringLiteral("cos"), CalcKey::Cos},           {QStringLiteral("tg"), CalcKey::Tan},
        {QStringLiteral("MC"), CalcKey::MemoryClear},    {QStringLiteral("MS"), CalcKey::MemoryStore},
        {QStringLiteral("MR"), CalcKey::MemoryRecall},   {QStringLiteral("MA"), CalcKey::MemoryAdd},
        {QStringLiteral("ME"), CalcKey::MemoryExchange},
    };
    if (named.contains(caption)) return {named.value(caption)};
    QList<CalcKey> digits;
    for (QChar c : caption) {
        EXPECT_TRUE(c.isDigit() || c == QLatin1Char('.')) << caption.toStdString();
        digits << (c.isDigit() ? digitKey(c.digitValue()) : CalcKey::Point);
    }
    return digits;
}

// Presses the blank-separated keys; returns the display after each caption
// and the error texts raised on the way.
struct Pressed {
    QStringList displays;
    QStringList errors;
};
Pressed press(CalculatorEngine& calc, const QString& sequence) {
    Pressed run;
    for (const QString& caption : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (CalcKey key : keysOf(caption)) {
            const QString error = calc.press(key);
            if (!error.isEmpty()) run.errors << error;
        }
        run.displays << calc.display();
    }
    return run;
}

struct SequenceCase {
    const char* keys;
    const char* displays; // after each key, separated by "|"
};

// Trigonometry references from R 4.2.2: sin(30*pi/180) = 0.5,
// acos(-0.5)*180/pi = 120, asin(-1)*180/pi = -90, atan(1)*180/pi = 45.
const SequenceCase kSequences[] = {
    // Precedence: "+" waits for "*", "*" is reduced when "=" arrives.
    {"2 + 3 * 4 =", "2|2|3|3|4|14"},
    {"2 * 3 + 4 =", "2|2|3|6|4|10"},
    {"( 2 + 3 ) * 4 =", "|2|2|3|5|5|4|20"},
    {"2 - 3 - 4 =", "2|2|3|-1|4|-5"},
    {"2 y^x 3 =", "2|2|3|8"},
    {"2 + 3 y^x 2 * 2 =", "2|2|3|3|2|9|2|20"},
    // A closed bracket is the operand of the next operator.
    {"2 * ( 3 + 4 ) + 1 =", "2|2|2|3|3|4|7|14|1|15"},
    {"1 + ( 2 ) * 3 =", "1|1|1|2|2|2|3|7"},
    {"( ( 2 + 3 ) * 2 ) =", "||2|2|3|5|5|2|10|10"},
    // A number entered after the bracket takes its place.
    {"( 2 ) 5 + 1 =", "|2|2|5|5|1|6"},
    // "=" closes brackets left open.
    {"2 * ( 3 + 4 =", "2|2|2|3|3|4|14"},
    // Functions end the number on display.
    {"4 sqrt 5", "4|2|5"},
    {"3 x^2 1", "3|9|1"},
    {"4 1/x 2", "4|0.25|2"},
    {"1 ln 7", "1|0|7"},
    {"100 log 2", "100|2|2"},
    {"2 INV log", "2|2|100"},
    {"30 sin", "30|0.50000"},
    {"0.5 +/- INV cos", "0.5|-0.5|-0.5|120.00000"},
    {"1 +/- INV sin", "1|-1|-1|-90.00000"},
    {"1 INV tg", "1|1|45.00000"},
    {"2 INV sin", "2|2|NAN"},
    // Non-finite results are shown as such.
    {"1 / 0 =", "1|1|0|INF"},
    {"0 1/x", "0|INF"},
    {"0 ln", "0|-INF"},
    {"1 +/- sqrt", "1|-1|NAN"},
    {"2 +/- y^x 0.5 =", "2|-2|-2|0.5|NAN"},
    // Sign change: of the exponent after "EE", else of the number.
    {"5 EE 3 +/- +/-", "5|5E|5E3|5E-3|5E3"},
    {"5 +/- +/-", "5|-5|5"},
    {"0 +/-", "0|0"},
    {"1 . 5 CE 7", "1|1.|1.5||7"},
    // Memory: store, add, recall, exchange.
    {"5 MS 3 MA MR", "5|5|3|3|8"},
    {"5 MS 3 ME MR", "5|5|3|5|3"},
    {"5 MS MC MR", "5|5|5|0"},
};

TEST(CalculatorEngineTest, KeySequencesShowTheExpectedDisplays) {
    for (const SequenceCase& c : kSequences) {
        CalculatorEngine calc;
        const Pressed run = press(calc, QString::fromLatin1(c.keys));
        EXPECT_EQ(run.displays.join(QLatin1Char('|')), QString::fromLatin1(c.displays)) << c.keys;
        EXPECT_TRUE(run.errors.isEmpty())
            << c.keys << ": " << run.errors.join(QLatin1Char('|')).toStdString();
    }
}

TEST(CalculatorEngineTest, ExpressionsLeaveTheirResultBehindAndBracketsBalance) {
    CalculatorEngine calc;
    press(calc, QStringLiteral("( 2 + 3 ) * 4 ="));
    // "20 =" stays in the list; the next expression does not touch it.
    ASSERT_EQ(calc.tokenCount(), 2);
    EXPECT_EQ(calc.token(1).kind, '#');
    EXPECT_EQ(calc.token(1).value, 20);
    EXPECT_EQ(calc.token(2).kind, '=');
    EXPECT_EQ(calc.bracketBase(), 0);
    EXPECT_EQ(press(calc, QStringLiteral("1 + 1 =")).displays.last(), QStringLiteral("2"));
    EXPECT_EQ(calc.token(1).value, 20);
}

TEST(CalculatorEngineTest, BracketAfterAClosedBracketIsAnErrorThatResetsEverything) {
    CalculatorEngine calc;
    const Pressed run = press(calc, QStringLiteral("( 2 + ( 3 ) ("));
    EXPECT_EQ(run.errors, QStringList{QStringLiteral("ERROR")});
    EXPECT_EQ(calc.display(), QString());
    EXPECT_EQ(calc.tokenCount(), 0);
    EXPECT_EQ(calc.bracketBase(), 0); // the open outer bracket is gone too
    EXPECT_EQ(press(calc, QStringLiteral("2 * 3 =")).displays.last(), QStringLiteral("6"));
}

TEST(CalculatorEngineTest, DisplayThatIsNoNumberReportsAndLeavesTheListAlone) {
    CalculatorEngine calc;
    press(calc, QStringLiteral("2 +"));
    calc.setDisplay(QStringLiteral("E"));
    for (CalcKey key : {CalcKey::Multiply, CalcKey::Equals, CalcKey::CloseBracket, CalcKey::SquareRoot,
                        CalcKey::MemoryStore}) {
        EXPECT_EQ(calc.press(key), QStringLiteral("'E' is not a valid floating point value"));
        EXPECT_EQ(calc.tokenCount(), 2);
        EXPECT_EQ(calc.display(), QStringLiteral("E"));
    }
    calc.setDisplay(QStringLiteral("3"));
    EXPECT_EQ(press(calc, QStringLiteral("=")).displays.last(), QStringLiteral("5"));
    EXPECT_EQ(CalculatorEngine().press(CalcKey::Add),
              QStringLiteral("'' is not a valid floating point value"));
}

TEST(CalculatorEngineTest, ClosingBracketWithoutOpenOneStaysInsideTheList) {
    CalculatorEngine calc;
    const Pressed run = press(calc, QStringLiteral(") ) 2 ) + 3 ="));
    // The first two ")" push an empty display: conversion errors, nothing stored.
    EXPECT_EQ(run.errors.size(), 2);
    EXPECT_EQ(run.displays.last(), QStringLiteral("5"));
    EXPECT_EQ(calc.bracketBase(), 0);
}

TEST(CalculatorEngineTest, FullListDropsFinishedExpressionsThenReportsError) {
    CalculatorEngine calc;
    // Each expression leaves two tokens; finished ones make room.
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(press(calc, QStringLiteral("1 + 1 =")).displays.last(), QStringLiteral("2")) << i;
    EXPECT_LE(calc.tokenCount(), CalculatorEngine::kSlots);

    // Open brackets only: nothing is finished, the 201st does not fit.
    CalculatorEngine brackets;
    for (int i = 0; i < CalculatorEngine::kSlots; ++i)
        ASSERT_TRUE(brackets.press(CalcKey::OpenBracket).isEmpty()) << i;
    EXPECT_EQ(brackets.bracketBase(), 2000);
    EXPECT_EQ(brackets.press(CalcKey::OpenBracket), QStringLiteral("ERROR"));
    EXPECT_EQ(brackets.tokenCount(), 0);
    EXPECT_EQ(brackets.bracketBase(), 0);
    EXPECT_EQ(press(brackets, QStringLiteral("4 * 5 =")).displays.last(), QStringLiteral("20"));
}

TEST(CalculatorEngineTest, ClearEmptiesTheListButKeepsTheMemory) {
    CalculatorEngine calc;
    press(calc, QStringLiteral("7 MS ( 2 + EE"));
    calc.press(CalcKey::Clear);
    EXPECT_EQ(calc.tokenCount(), 0);
    EXPECT_EQ(calc.bracketBase(), 0);
    EXPECT_EQ(calc.display(), QString());
    EXPECT_FALSE(calc.exponentEntered());
    EXPECT_EQ(calc.memory(), 7);
    EXPECT_EQ(calc.token(1).kind, ' ');
}

} // namespace
} // namespace tabulo
