#pragma once
// GUI::QuestLog: the book of the quest-log page. It opens and closes with
// animated skeletons and shows one task of the progression per page: the
// name of its island, its title, its items, and its instructions or, once the
// task is done, the photo taken when it was completed (the file
// "<documents>/user/<profile file index>_<task index>.png"; without one the
// picture "photoNotFound"). The page's buttons "prevPage" and "nextPage"
// (among the log's descendants) browse the tasks from the first up to the
// current one. In the mode "complete" the newest photo develops for two
// seconds: it shrinks from the full window onto the page under a fading white
// flash, then the log browses again.
//
// The book's states and when each moves on by itself:
//   "taskIntro"  -> "zoomInWait" after 1.5 s      "zoomIn"  -> "opening"
//   "zoomInWait" -> "closed"                      "opening" -> "open"
//   "closed"     -> "opening" after 1 s           "closing" -> "zoomOut"
//   "zoomOut"    asks the progression to go on after the quest log on every
//                update once its skeleton is over; "open" stays.
// The others move on once the skeleton that the state shows is over.
//
// Dictionary form: the widget's keys, then "mode" ('browse' or 'complete'),
// "state" (a state name above) and "action" with "method": "loadPhotos" (the
// current task's page) or "close" (a task being completed continues the
// progression; otherwise the book closes). Every update calls the page's
// script method "showBrowseInterface" while browsing an opening, open or
// closing book, and "hideBrowseInterface" otherwise.

#include <cstdint>
#include <vector>

#include "gui/ButtonListener.h"
#include "gui/Widget.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"

class Billboard2D;

namespace metagame {
class Task;
}

namespace text {
class FormattedText;
class RichText;
}  // namespace text

namespace GUI {

class Button;

class QuestLog : public Widget, public ButtonListener {
public:
    enum State : std::int32_t {
        TASK_INTRO = 0,
        ZOOM_IN = 1,
        ZOOM_IN_WAIT = 2,
        ZOOM_OUT = 3,
        OPENING = 4,
        OPEN = 5,
        CLOSING = 6,
        CLOSED = 7,
        NO_STATE = 8,
    };
    enum Mode : std::int32_t {
        MODE_BROWSE = 0,
        MODE_COMPLETE = 1,
        NO_MODE = 2,
    };

    QuestLog();
    ~QuestLog() override;

    void update(float seconds) override;
    void registerWithPage() override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    void renderAfterChildren(video::Canvas& canvas) override;
    // The page's buttons browse the tasks.
    void buttonClicked(Button* button) override;

    void setState(std::int32_t state);
    void setMode(std::int32_t mode);
    // The page of the task at the index of the progression's list, with its photo.
    void loadPhotos(std::uint32_t taskIndex);

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    std::int32_t mode() const { return m_mode; }
    std::uint32_t taskIndex() const { return m_taskIndex; }
    bool hasPhoto() const { return m_hasPhoto; }
    Symbol insideSkeleton() const { return m_insideSkeleton; }
    Symbol coverSkeleton() const { return m_coverSkeleton; }

    // The photo file of the profile's file index and the task index.
    static String photoPath(std::uint32_t profileFileIndex, std::uint32_t taskIndex);

    // The window rectangles of what the open book writes on the page of its
    // task: the heading (the island's name) with its decorations, the title
    // and, while the task's instructions show, those. Empty without a task.
    std::vector<math::Rectangle> textBounds() const;

private:
    // The page's texts laid out around the book's origin as they are drawn.
    void layOutHeading(const metagame::Task& task, text::FormattedText& heading, Billboard2D& left,
                       Billboard2D& right) const;
    void layOutTitle(const metagame::Task& task, text::FormattedText& title) const;
    void layOutInstructions(const metagame::Task& task, text::RichText& instructions) const;
    // Browsing a task that is not done yet: its instructions show, not its photo.
    bool showsInstructions(const metagame::Task& task) const;
    void updateButtons();
    void updateBrowseInterface();
    // The task on the open page; null when the index is past the list.
    metagame::Task* shownTask() const;
    void renderPhoto(video::Canvas& canvas, const math::Vector2D& centre, const math::Vector2D& size);
    void renderPhotoCorners(video::Canvas& canvas);

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    std::int32_t m_mode = NO_MODE;
    float m_modeTime = 0.0f;
    Symbol m_insideSkeleton;
    Symbol m_coverSkeleton;
    std::uint32_t m_taskIndex = 0;
    bool m_hasPhoto = false;
    Button* m_prevButton = nullptr;
    Button* m_nextButton = nullptr;
};

}  // namespace GUI
