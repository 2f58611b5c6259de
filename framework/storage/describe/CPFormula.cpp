/*
 * Evaluates arithmetic formulas held in Pascal strings, and texts that give a date either plainly
 * or as such a formula. A range is read from left to right: numbers, function calls and
 * parentheses push values on a list of terms, the last two evaluating their inner ranges by
 * recursion, and the list is then reduced by precedence and summed. Function names and the
 * conversion suffixes after numbers go through CallFormulaFunction to the caller's provider. A
 * failure is recorded once in the walk and stops all levels, so the caller gets one code with its
 * place in the whole text.
 */
#include "framework/storage/describe/CPFormula.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Operators, as written before the value they apply to.
enum : std::uint8_t { kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3, kPower = 4 };

// One level's terms; the last entry is the one the next value fills, so nine values fit.
constexpr int kTermCapacity = 10;
struct FormulaTerm {
    double value;
    std::uint8_t op;
};
// While a range is being read, count includes the open entry at the end, which holds the operator
// for the coming value; Evaluate drops that entry before reducing.
struct TermStack {
    std::int16_t count;
    FormulaTerm terms[kTermCapacity];
};

// Zero is already kPlus, so "no operator" needs a value below the codes; this is why OperatorCode
// returns an int and not an unsigned byte.
constexpr int kOutside = -1;

int OperatorCode(unsigned char c) {
    switch (c) {
    case '+': return kPlus;
    case '-': return kMinus;
    case '*': return kTimes;
    case '/': return kDivide;
    case '^': return kPower;
    default: return kOutside;
    }
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Only the first character of a name is tested with this, so an accented letter cannot start a
// name but may stand inside one.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Capitals and the currency signs $, £ and € (Mac Roman) name a conversion after a number.
bool IsSuffixCharacter(unsigned char c) {
    // Small letters are left out: in "100eur" the number ends after 100 and "eur" is read as a
    // call, which fails with kFormulaCallError for want of a '('.
    return (c >= 'A' && c <= 'Z') || c == '$' || c == 0xA3 || c == 0xDB;
}

void CopyRange(ConstStringPtr text, int first, int count, StringPtr destination) {
    destination[0] = static_cast<unsigned char>(count);
    std::memcpy(destination + 1, text + first, static_cast<std::size_t>(count));
}

// Walks one formula. Every level works on a range of the one text, so that error positions are
// those of the whole formula.
class FormulaWalk {
public:
    FormulaWalk(ConstStringPtr formula, CPFunctionsProvider* functions)
        : mText(formula),
          mFunctions(functions),
          mDecimal(GetDecimalSeparatorChar()),
          mGrouping(GetGroupingSeparatorChar()) {}

    bool Evaluate(int first, int last, int depth, double& value);

    std::int16_t mErrorCode = kFormulaNoError;
    std::int16_t mErrorPosition = 0;
    std::int16_t mErrorLength = 0;

private:
    // The three readers return the position after what they consumed. After a failure that
    // position is not used, since the loop in Evaluate ends on the error code.
    int ReadNumber(int position, int last, TermStack& stack);
    int ReadCall(int position, int last, int depth, TermStack& stack);
    int ReadParenthesis(int position, int last, int depth, TermStack& stack);
    // The ')' closing the text that starts at `from` (or its ';' when asked), skipping nested
    // pairs; last + 1 when there is none.
    int FindClosing(int from, int last, bool atSemicolon) const;
    void Push(TermStack& stack, double value, int position, int length);
    bool Call(ConstStringPtr name, const CPFormulaArguments& arguments, double& result, int position, int length);
    void Fail(std::int16_t code, int position, int length);

    // Kept by pointer, so the formula must outlive the walk.
    ConstStringPtr mText;
    CPFunctionsProvider* mFunctions;
    unsigned char mDecimal;
    unsigned char mGrouping;
};

// Folds the terms carrying op into the term before them. Walking down, the shift moves only terms
// already looked at, and a folded value keeps its own operator for the next step: 2^3^2 first
// makes 3^2 = 9, then 2^9 = 512. The first term has nothing before it, so its operator is ignored.
void Reduce(TermStack& stack, std::uint8_t op) {
    // From the last term down, so that same-precedence chains group from the right.
    for (int i = stack.count - 1; i >= 1; --i) {
        if (stack.terms[i].op != op)
            continue;
        double& before = stack.terms[i - 1].value;
        const double value = stack.terms[i].value;
        before = op == kPower ? std::pow(before, value) : op == kDivide ? before / value : before * value;
        std::copy(stack.terms + i + 1, stack.terms + stack.count, stack.terms + i);
        --stack.count;
    }
}

// Both first and last are included. A range without a value gives 0, and value is set only on
// success.
bool FormulaWalk::Evaluate(int first, int last, int depth, double& value) {
    CPStackPtr block(sizeof(TermStack));
    // The braces zero the terms, so a value with no operator before it, such as the first one,
    // carries kPlus.
    TermStack& stack = *new (block.GetPtr()) TermStack{};
    stack.count = 1;
    int position = first;
    while (position <= last && mErrorCode == kFormulaNoError) {
        const unsigned char c = mText[position];
        const int op = OperatorCode(c);
        if (IsDigit(c) || c == mDecimal || c == '.') {
            position = ReadNumber(position, last, stack);
        } else if (IsLetter(c)) {
            position = ReadCall(position, last, depth, stack);
        } else if (c == ' ') {
            ++position;
        } else if (c == '(') {
            position = ReadParenthesis(position, last, depth, stack);
        } else if (op != kOutside) {
            // A later operator before the value replaces an earlier one.
            stack.terms[stack.count - 1].op = static_cast<std::uint8_t>(op);
            ++position;
        } else {
            // The readers consume matched pairs, so a ')' met here has no opening one. A ';'
            // outside a call's arguments ends here as a bad character.
            Fail(c == ')' ? kFormulaParenthesisError : kFormulaBadCharacter, position, 1);
        }
    }
    if (mErrorCode != kFormulaNoError)
        return false;
    --stack.count;  // the entry no value filled
    // Subtraction needs no pass, as Push has already negated the value. In 1+6/3*2 the terms 1, 6,
    // 3, 2 become 1, 2, 2 after the division, then 1, 4, and the sum is 5.
    Reduce(stack, kPower);
    Reduce(stack, kDivide);
    Reduce(stack, kTimes);
    double sum = 0;
    for (int i = 0; i < stack.count; ++i)
        sum += stack.terms[i].value;
    value = sum;
    return true;
}

int FormulaWalk::ReadNumber(int position, int last, TermStack& stack) {
    Str255 digits;
    digits[0] = 0;
    int next = position;
    for (; next <= last; ++next) {
        const unsigned char c = mText[next];
        // The point is tested before the grouping separator, so '.' is a decimal point even where
        // it also groups digits. Skipped spaces make "1 000" read as 1000 and let "100 EUR" find
        // its suffix.
        if (IsDigit(c))
            digits[++digits[0]] = c;
        else if (c == mDecimal || c == '.')
            digits[++digits[0]] = '.';
        else if (c != mGrouping && c != ' ')
            break;
    }
    double value = ParseDecimalDigits(digits);
    const int suffix = next;
    while (next <= last && IsSuffixCharacter(mText[next]))
        ++next;
    if (next > suffix) {
        // 100EUR: the conversion function EUR of the number.
        Str255 name;
        CopyRange(mText, suffix, next - suffix, name);
        CPFormulaArguments arguments;
        arguments.count = 1;
        arguments.values[0] = value;
        if (!Call(name, arguments, value, suffix, next - suffix))
            return next;
    }
    Push(stack, value, position, next - position);
    return next;
}

int FormulaWalk::ReadCall(int position, int last, int depth, TermStack& stack) {
    // The name runs up to the '(' whatever it holds: "X+ABS(1)" calls X+ABS.
    int open = position;
    while (open <= last && mText[open] != '(')
        ++open;
    const int nameLength = open - position;
    if (open > last) {
        Fail(kFormulaCallError, position, nameLength);
        return open;
    }
    // Depth is 0 for the whole formula and grows by one for each enclosing call or parenthesis, so
    // this test bounds the recursion.
    if (depth >= kMaxFormulaNesting) {
        Fail(kFormulaStackFull, position, nameLength);
        return open;
    }
    CPFormulaArguments arguments;
    int start = open + 1;
    int end;
    for (;;) {
        // In F(1;G(2;3)) the first argument ends at the ';' in position 4; the second runs from 5
        // to 10, because the other ';' is nested in G's pair.
        end = FindClosing(start, last, true);
        const int length = end - start;
        if (end > last) {
            if (length > 0 && arguments.count == kMaxFormulaArguments)
                Fail(kFormulaTooManyArguments, start, length);
            else
                Fail(kFormulaParenthesisError, last + 1, 1);
            return end;
        }
        // "F()" passes no argument, but "F( )" passes one, since a range of spaces evaluates to 0.
        if (length > 0) {  // an empty argument does not count
            if (arguments.count == kMaxFormulaArguments) {
                Fail(kFormulaTooManyArguments, start, length);
                return end;
            }
            if (!Evaluate(start, end - 1, depth + 1, arguments.values[arguments.count]))
                return end;
            ++arguments.count;
        }
        if (mText[end] == ')')
            break;
        start = end + 1;
    }
    // The arguments are evaluated before the name is looked up, so an error inside one is reported
    // ahead of an unknown function.
    Str255 name;
    CopyRange(mText, position, nameLength, name);
    double result;
    if (Call(name, arguments, result, position, nameLength))
        Push(stack, result, position, end + 1 - position);
    return end + 1;
}

int FormulaWalk::ReadParenthesis(int position, int last, int depth, TermStack& stack) {
    const int close = FindClosing(position + 1, last, false);
    if (close > last) {
        Fail(kFormulaParenthesisError, last + 1, 1);
        return close;
    }
    if (depth >= kMaxFormulaNesting) {
        Fail(kFormulaStackFull, position, 1);
        return close;
    }
    double value;
    if (Evaluate(position + 1, close - 1, depth + 1, value))
        Push(stack, value, position, close + 1 - position);
    return close + 1;
}

int FormulaWalk::FindClosing(int from, int last, bool atSemicolon) const {
    int nested = 0;
    for (int i = from; i <= last; ++i) {
        const unsigned char c = mText[i];
        if (c == '(') {
            ++nested;
        } else if (c == ')') {
            if (nested == 0)
                return i;
            --nested;
        } else if (c == ';' && atSemicolon && nested == 0) {
            return i;
        }
    }
    return last + 1;
}

// Fills the open entry and opens the next. A minus moves into the value's sign, leaving an
// addition for the final sum.
void FormulaWalk::Push(TermStack& stack, double value, int position, int length) {
    FormulaTerm& term = stack.terms[stack.count - 1];
    if (term.op == kMinus) {
        value = -value;
        term.op = kPlus;
    }
    term.value = value;
    ++stack.count;
    // The tenth value still lands in the last entry and raises count to 11; failing here ends the
    // loop before an entry past the array is touched.
    if (stack.count > kTermCapacity)
        Fail(kFormulaStackFull, position, length);
}

bool FormulaWalk::Call(ConstStringPtr name, const CPFormulaArguments& arguments, double& result, int position,
                       int length) {
    const std::int16_t code = CallFormulaFunction(name, arguments, mFunctions, result);
    if (code != kFormulaNoError)
        Fail(code, position, length);
    return code == kFormulaNoError;
}

// The readers return after a failure without going on, so the first one stands. Positions reach at
// most 256, one past a 255-character text, and fit 16 bits.
void FormulaWalk::Fail(std::int16_t code, int position, int length) {
    mErrorCode = code;
    mErrorPosition = static_cast<std::int16_t>(position);
    mErrorLength = static_cast<std::int16_t>(length);
}

}  // namespace

// On failure value keeps what the caller had, while the three error outputs are written either
// way. With null functions, plain arithmetic still works, but a call or suffix gives
// kFormulaUnknownFunction.
bool EvaluateFormula(ConstStringPtr formula, CPFunctionsProvider* functions, double& value, std::int16_t& errorCode,
                     std::int16_t& errorPosition, std::int16_t& errorLength) {
    FormulaWalk walk(formula, functions);
    double result = 0;
    const bool done = walk.Evaluate(1, formula[0], 0, result);
    errorCode = walk.mErrorCode;
    errorPosition = walk.mErrorPosition;
    errorLength = walk.mErrorLength;
    if (done)
        value = result;
    return done;
}

CPDate EvaluateDateFormula(ConstStringPtr text) {
    // Today's date is also the answer when the formula fails; its error details are dropped.
    CPDate date = GetCurrentCPDate();
    if (IsPlainDateText(text)) {
        TextToCPDate(text, date, false);
        return date;
    }
    CPStdDateFxDateFunctions functions;
    double days = 0;
    std::int16_t code = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    if (EvaluateFormula(text, &functions, days, code, position, length))
        date = DayNumberToCPDate(days);
    return date;
}

// Expects digits and points only. A later point restarts the count of decimals, so "1.234.5"
// gathers 12345 with one decimal and gives 1234.5. An empty text gives 0.
double ParseDecimalDigits(ConstStringPtr digits) {
    double value = 0;
    bool point = false;
    int decimals = 0;
    for (int i = 1; i <= digits[0]; ++i) {
        if (digits[i] == '.') {
            point = true;
            decimals = 0;
        } else {
            value = value * 10 + (digits[i] - '0');
            if (point)
                ++decimals;
        }
    }
    for (int i = 0; i < decimals; ++i)
        value /= 10;
    return value;
}

// The provider answers in two ways: returning false means it does not know the name, and leaving
// accepted false means it refuses the arguments. In both cases result is untouched.
std::int16_t CallFormulaFunction(ConstStringPtr name, const CPFormulaArguments& arguments,
                                 CPFunctionsProvider* functions, double& result) {
    bool accepted = false;
    double answer = 0;
    if (functions == nullptr || !functions->CallFunction(name, arguments, answer, accepted))
        return kFormulaUnknownFunction;
    if (!accepted)
        return kFormulaBadArguments;
    result = answer;
    return kFormulaNoError;
}
