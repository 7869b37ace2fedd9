#pragma once
// Operands that must be arrays of numbers: the vectors of the element-wise
// arithmetic and of the geometry builtins. The test is the one the math value
// types apply to their script form (math/ArrayForm.h).

#include "bang/BuiltinArguments.h"

namespace bang {

// True when `operand` is an array whose first `count` elements are numbers.
// Otherwise reports in the common failure form, "<namestring>: ", then
// "Argument '<name>': " when the operand has a name, then what is wrong (for
// instance "array element 1 is type 'string', should be type 'number'"), and
// returns false.
bool checkNumberArray(BuiltinArguments& arguments, const Token& operand, unsigned count,
                      const char16_t* argumentName = nullptr);

}  // namespace bang
