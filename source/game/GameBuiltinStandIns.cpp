#include "game/GameBuiltinStandIns.h"

#include <array>
#include <utility>

#include "bang/BuiltinArguments.h"
#include "game/GameBuiltins.h"

namespace game::standin {

namespace {

template <unsigned Index>
void notImplementedGameBuiltin(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::reportNotImplemented(interpreter, failed, gameBuiltin(Index).handlerName);
}

template <unsigned... Indices>
constexpr auto makeGameBuiltinStandIns(std::integer_sequence<unsigned, Indices...>) {
    return std::array<bang::BuiltinFunction, sizeof...(Indices)>{&notImplementedGameBuiltin<Indices>...};
}

// The indices run from 0 to GAME_BUILTIN_COUNT - 1, so entry i reports the handler name of row i
// of the game builtin table.
constexpr auto GAME_BUILTIN_STAND_INS = makeGameBuiltinStandIns(std::make_integer_sequence<unsigned, GAME_BUILTIN_COUNT>());

}  // namespace

bang::BuiltinFunction notImplementedHandler(unsigned index) { return GAME_BUILTIN_STAND_INS[index < GAME_BUILTIN_COUNT ? index : 0]; }

}  // namespace game::standin
