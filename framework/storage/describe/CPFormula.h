#pragma once
// Formulas typed in place of amounts and dates: numbers, + - * / ^, parentheses and named
// functions answered by a chain of providers. Some long-standing rules are kept on purpose,
// because stored formulas rely on them: same-precedence chains group from the right (8/4/2 is 4,
// 2^3^2 is 512), and '+' and '-' only sign the next term, replacing a pending '*', '/' or '^'
// (2*-3 is -1).

#include "framework/foundation/text/CPTypes.h"
#include "framework/storage/describe/CPFormulaProviders.h"

#include <cstdint>

// Error codes; their messages are the entries of string list 266 with the same index.
enum : std::int16_t {
    kFormulaNoError = 0,
    kFormulaOutOfMemory = 1,  // never raised here: a failed allocation throws the memory error
    kFormulaStackFull = 2,    // a tenth term on one level, or nesting beyond kMaxFormulaNesting
    kFormulaBadCharacter = 3,
    kFormulaCalculationError = 4,  // never raised here
    kFormulaParenthesisError = 5,
    kFormulaUnknownFunction = 6,
    kFormulaCallError = 7,  // a name not followed by '('
    kFormulaTooManyArguments = 8,
    kFormulaParameterError = 9,  // never raised here
    kFormulaBadArguments = 10,   // the function refused its arguments
};
constexpr std::int16_t kFormulaErrorStringList = 266;

// Parentheses and calls nest at most this deep inside one another; deeper gives kFormulaStackFull.
constexpr int kMaxFormulaNesting = 32;

// Computes a formula of at most 255 characters. True with `value` written when the error code is
// 0; otherwise `value` is untouched and the error position and length (1-based, in the formula)
// select the faulty part. An empty formula or one of blanks gives 0. Every name is asked of
// `functions` (which may be null: every name is then unknown).
bool EvaluateFormula(ConstStringPtr formula, CPFunctionsProvider* functions, double& value,
                     std::int16_t& errorCode, std::int16_t& errorPosition, std::int16_t& errorLength);

// A date field's text: a plain date text is read as a date (blank gives 0, no date); any other
// text is computed with the date functions and its day number gives the date. Today when neither
// works.
CPDate EvaluateDateFormula(ConstStringPtr text);

// Digits and '.': the digits make the value, and the characters after the last '.' count the
// decimals.
double ParseDecimalDigits(ConstStringPtr digits);

// Asks the chain for one function: 0 with `result` written, kFormulaBadArguments when the function
// refuses the arguments, kFormulaUnknownFunction when no provider knows the name.
std::int16_t CallFormulaFunction(ConstStringPtr name, const CPFormulaArguments& arguments,
                                 CPFunctionsProvider* functions, double& result);
