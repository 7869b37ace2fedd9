/*
 * Runs the caveFireflies quest through four states. checkState waits for the resting count to
 * reach zero in state 0, then moves the swarm each tick in states 1 and 2, while enterState hands
 * the fireflies to the director, plays the sound, requests the admire interactions and runs the
 * photo script. The firefly list is gathered once at construction and pruned on each use through
 * fireflies(), so every method reads it through that accessor rather than the field. Clicks count
 * only in state 0, and draw adds the resting glows in state 0 and the big glow during the gather.
 */
#include "interaction/DirectorCaveFireflies.h"

#include <algorithm>
#include <cmath>

#include "animal/Animal.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "animation/Skeleton.h"
#include "audio/Player.h"
#include "audio/Sound.h"
#include "bang/KorveldDatabase.h"
#include "framework/InputEvent.h"
#include "interaction/InteractionArgs.h"
#include "interaction/QuestItemVectors.h"
#include "island/Island.h"
#include "item/ItemFirefly.h"
#include "item/ItemPicture.h"
#include "math/Interpolation.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace interaction {

namespace {

const Symbol& caveFireflyName() {
    static const Symbol name(u"fireflyGreen");
    return name;
}

// Radians per second the whole swarm turns; placeSwarm multiplies it by the time in state.
constexpr float CAVE_SWARM_ANGULAR_SPEED = 5.0f;
constexpr float CAVE_SWARM_RADIUS = 150.0f;
constexpr float CAVE_RING_RADIUS = 15.0f;
constexpr float CAVE_TWO_PI = 6.2831855f;

}  // namespace

DirectorCaveFireflies::DirectorCaveFireflies(InteractionManager& manager)
    : QuestDirector(manager, StartAnimals::IDLE) {
    // Gathered only here; later uses keep just those of these fireflies that the island still
    // holds.
    collectQuestItems(currentIsland(), caveFireflyName(), m_fireflies);
    for (item::ItemFirefly* firefly : m_fireflies) firefly->setSpecial(false);
}

Symbol DirectorCaveFireflies::name() const { return Symbol(u"caveFireflies"); }

const std::vector<item::ItemFirefly*>& DirectorCaveFireflies::fireflies() const {
    // The field is mutable so this const accessor can drop fireflies the island no longer holds
    // before handing the list out.
    keepLiveQuestItems(currentIsland(), caveFireflyName(), m_fireflies);
    return m_fireflies;
}

std::int32_t DirectorCaveFireflies::lazyCount() const {
    const auto& kept = fireflies();
    return static_cast<std::int32_t>(std::count_if(kept.begin(), kept.end(), [](const item::ItemFirefly* firefly) {
        return firefly->state() == item::ItemFirefly::LAZY;
    }));
}

String DirectorCaveFireflies::restingText(std::int32_t resting, const String& countFormat, const String& lastText) {
    // Exactly one resting firefly gets the last-one text; any other count goes through countText
    // with the number filled in.
    return resting == 1 ? lastText : countText(countFormat, resting);
}

math::Vector3D DirectorCaveFireflies::gatherCentre() {
    return item::ItemFirefly::toFireflyPlane(math::Vector2D(400.0f, 350.0f));
}

void DirectorCaveFireflies::gatherShape(float t, std::int32_t n, float& radius, float& spacing) {
    // Held at least 1 so the spacing never divides by zero once every firefly has dropped out.
    const float count = static_cast<float>(std::max<std::int32_t>(n, 1));
    // The radius holds at 150 for the first 6 seconds, then eases toward 10 over the next 2: t = 7
    // gives the fraction (7 - 6) / 2 = 0.5, and past t = 8 the fraction stays clamped at 1.
    radius = t <= 6.0f ? CAVE_SWARM_RADIUS
                       : math::interpolateEaseInOut(CAVE_SWARM_RADIUS, 10.0f, std::clamp((t - 6.0f) / 2.0f, 0.0f, 1.0f));
    // The spacing changes every 2 seconds, each step divided by the count; from 4 to 6 seconds the
    // full circle is spread evenly, and after 6 the same spacing is negated so neighbours lie the
    // other way round.
    if (t <= 2.0f)
        spacing = 1.4137167f / count;
    else if (t <= 4.0f)
        spacing = 12.566371f / count;
    else if (t <= 6.0f)
        spacing = CAVE_TWO_PI / count;
    else
        spacing = -CAVE_TWO_PI / count;
}

bool DirectorCaveFireflies::bigGlowAge(float t, float duration, float& age) {
    // The glow is timed to end exactly when the gather ends: with GATHER_SECONDS 8 and a 3-second
    // glow it starts at t = 5, and t = 6 gives age 1.
    const float start = GATHER_SECONDS - duration;
    if (t <= start) return false;
    age = t - start;
    return true;
}

void DirectorCaveFireflies::placeSwarm(float radius, float spacing) {
    const math::Vector3D centre = gatherCentre();
    const float t = timeInState();
    const auto& kept = fireflies();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // All share the rotation 5 t, offset by i times the spacing; sin feeds x and cos feeds y,
        // and each firefly keeps its own height.
        const float angle = CAVE_SWARM_ANGULAR_SPEED * t + static_cast<float>(i) * spacing;
        kept[i]->setTarget(math::Vector3D(centre.x + std::sin(angle) * radius, centre.y + std::cos(angle) * radius,
                                          kept[i]->position().z));
    }
}

void DirectorCaveFireflies::checkState() {
    switch (state()) {
        case 0:
            // If every firefly has dropped out the count is also zero, so the gather starts at
            // once.
            if (lazyCount() == 0) setState(1);
            break;
        case 1: {
            float radius = 0.0f, spacing = 0.0f;
            gatherShape(timeInState(), static_cast<std::int32_t>(fireflies().size()), radius, spacing);
            placeSwarm(radius, spacing);
            // Checked after placing, so the last gather tick still moves the swarm.
            if (timeInState() > GATHER_SECONDS) setState(2);
            break;
        }
        case 2:
            // Holds the small ring of radius 15 with the reversed spacing the gather ended on,
            // still turning with time until the state changes.
            placeSwarm(CAVE_RING_RADIUS,
                       -CAVE_TWO_PI / static_cast<float>(std::max<std::size_t>(fireflies().size(), 1)));
            break;
        default: break;
    }
}

void DirectorCaveFireflies::setEveryFirefly(std::int32_t fireflyState) {
    for (item::ItemFirefly* firefly : fireflies()) firefly->setState(fireflyState);
}

void DirectorCaveFireflies::enterState(std::int32_t newState) {
    switch (newState) {
        case 1:
            // All fireflies, woken or not, enter the controlled state before placeSwarm starts
            // setting their targets.
            setEveryFirefly(item::ItemFirefly::CONTROLLED);
            // The sound is skipped when no audio player exists or it is not initialised.
            if (audio::Player::exists() && audio::Player::instance()->isInitialized())
                audio::Player::instance()->playSound(db(), Symbol(u"caveFireflies"),
                                                     audio::Sound::GROUP_SOUND_EFFECTS);
            break;
        case 2: {
            // The animals and texts line up by index: each animal's request is paired with the
            // text at the same position.
            animal::Animal* const four[] = {monkey(), crab(), hannah(), horatio()};
            const char16_t* const texts[] = {
                u"requestInteraction( queryAdmireFireflies, InteractionArgsAnimal( monkey() ), INTERRUPT_DIRECTOR )",
                u"requestInteraction( queryAdmireFireflies, InteractionArgsAnimal( crab() ), INTERRUPT_DIRECTOR )",
                u"requestInteraction( queryAdmireFireflies, InteractionArgsAnimal( hannah() ), INTERRUPT_DIRECTOR )",
                u"requestInteraction( queryAdmireFireflies, InteractionArgsAnimal( horatio() ), INTERRUPT_DIRECTOR )",
            };
            for (int i = 0; i < 4; ++i) {
                InteractionArgsAnimal args(four[i]);
                requestOrWarn(Symbol(u"admireFireflies"), args, String(texts[i]));
            }
            // Without a current island the photo effects are skipped, but the admire requests
            // above still go out.
            if (island::Island* island = currentIsland())
                island->runScriptAt(Symbol(u"fireflyPhotoEffects"), gatherCentre(), true);
            break;
        }
        case 3: idleAllAnimals(); break;
        default: break;
    }
}

bool DirectorCaveFireflies::instruction(String& text, math::Vector2D& point) {
    if (state() != 0) return false;
    text = restingText(lazyCount(), settingText(Symbol(u"clickFireflies")), settingText(Symbol(u"clickLastFirefly")));
    point = math::Vector2D(400.0f, 400.0f);
    return true;
}

void DirectorCaveFireflies::draw(video::Canvas& canvas) {
    if (state() == 0) {
        for (item::ItemFirefly* firefly : fireflies())
            if (firefly->state() == item::ItemFirefly::LAZY) firefly->drawLazyGlow(canvas);
    }
    QuestDirector::draw(canvas);
    // The big glow belongs only to the gather state.
    if (state() != 1) return;
    island::Island* island = currentIsland();
    animation::Skeleton* glow = item::ItemPicture::skeletonNamed(Symbol(u"fireflyGlowBigFadeIn"));
    float age = 0.0f;
    // Nothing is drawn without an island, without the glow skeleton, or before the glow's start
    // time.
    if (!island || !glow || !bigGlowAge(timeInState(), glow->duration(), age)) return;
    // The push and pop pair keeps the translation from leaking into later drawing.
    canvas.pushMatrix();
    canvas.translateVector2D(island->camera().project(gatherCentre()));
    glow->pose(age);
    glow->render(canvas);
    canvas.popMatrix();
}

void DirectorCaveFireflies::begin() {
    for (item::ItemFirefly* firefly : fireflies()) {
        firefly->setState(item::ItemFirefly::FLYING);
        firefly->setSpecial(false);
    }
}

void DirectorCaveFireflies::complete() {
    // Releases the fireflies just as begin does, then parks the quest in state 3, where enterState
    // idles every animal.
    begin();
    setState(3);
}

bool DirectorCaveFireflies::handleInput(const framework::Event& event) {
    if (state() != 0 || event.kind() != framework::Event::MOUSE_BUTTON_UP) return QuestDirector::handleInput(event);
    const math::Vector2D position = event.position();
    for (item::ItemFirefly* firefly : fireflies()) {
        // Woken fireflies and misses are skipped, so one click wakes at most one, the first in
        // list order.
        if (firefly->state() != item::ItemFirefly::LAZY || !firefly->hitTest(position)) continue;
        firefly->setState(item::ItemFirefly::FOLLOWING_MOUSE);
        if (island::Island* island = currentIsland())
            island->runScriptAt(Symbol(u"fireflyClicked"), firefly->position(), true);
        return true;
    }
    // A button-up that wakes none is not consumed, and it is not passed to the base either.
    return false;
}

void DirectorCaveFireflies::admiredItems(std::vector<island::Object*>& items) const {
    // The list is replaced, not appended to.
    items.clear();
    for (item::ItemFirefly* firefly : fireflies()) items.push_back(firefly);
}

}  // namespace interaction
