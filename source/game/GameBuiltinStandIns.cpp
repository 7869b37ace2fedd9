#include "game/GameBuiltinStandIns.h"

#include <array>
#include <utility>

#include "bang/BuiltinArguments.h"
#include "game/GameBuiltins.h"

namespace game::standin {

namespace {

template <unsigned Index>
void notImplemented(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::reportNotImplemented(interpreter, failed, gameBuiltin(Index).handlerName);
}

template <unsigned... Indices>
constexpr auto makeStandIns(std::integer_sequence<unsigned, Indices...>) {
    return std::array<bang::BuiltinFunction, sizeof...(Indices)>{&notImplemented<Indices>...};
}

constexpr auto STAND_INS = makeStandIns(std::make_integer_sequence<unsigned, GAME_BUILTIN_COUNT>());

}  // namespace

bang::BuiltinFunction notImplementedHandler(unsigned index) { return STAND_INS[index < GAME_BUILTIN_COUNT ? index : 0]; }

}  // namespace game::standin
