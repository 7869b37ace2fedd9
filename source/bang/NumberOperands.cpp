/*
 * Wraps the math array-form test for builtin operands. An empty problem text passes; otherwise the
 * text goes to arguments.fail, prefixed with the argument's name when one is given.
 */
#include "bang/NumberOperands.h"

#include "math/ArrayForm.h"

namespace bang {

bool checkNumberArray(BuiltinArguments& arguments, const Token& operand, unsigned count,
                      const char16_t* argumentName) {
    const String problem = math::numberArrayProblem(operand, count);
    if (problem.numChars() == 0) return true;
    if (!argumentName) return arguments.fail(problem);
    String detail(u"Argument '");
    detail.concat(argumentName);
    detail.concat(u"': ");
    detail.concat(problem);
    return arguments.fail(detail);
}

}  // namespace bang
