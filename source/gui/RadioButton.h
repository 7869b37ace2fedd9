#pragma once
// GUI::RadioButton: a widget (not a GUI::Button) with three pictures, up,
// highlight and down, named like a push button's. Radio buttons that are
// children of one parent form a group in which a click selects one: a press
// of the first mouse button on it runs "onClick", selects it (down, and every
// sibling radio button deselected: up) and tells its listeners. A selected
// button stays down; an unselected one shows highlight while hovered. After
// more than half a second of hover its "tooltip" shows.
//
// Dictionary form: the widget's keys, then "onClick" (procedure), "up",
// "highlight", "down" (widget ids), "tooltip" (string), "activate" (truth:
// select without onClick or listeners), "startActivated" (truth: selected and
// down, siblings untouched), "click" (truth: as a click). write adds "on".
// Binary state: the widget's, then the state and the selected flag, one byte each.

#include "container/Vector.h"
#include "gui/Widget.h"

namespace GUI {

class RadioButton;

class RadioButtonListener {
public:
    virtual ~RadioButtonListener() = default;
    virtual void radioButtonClicked(RadioButton* button) = 0;
};

class RadioButton : public Widget {
public:
    enum State : std::int32_t { STATE_UP = 0, STATE_HIGHLIGHT = 1, STATE_DOWN = 2 };

    RadioButton();

    void update(float seconds) override;
    void render(video::Canvas& canvas) override;
    bool isHovered() override;
    bool contains(const math::Vector2D& screenPoint) const override;
    math::Rectangle localBounds() const override;
    math::Rectangle screenBounds() const override;
    bool mouseDown(const framework::Event& event) override;
    bool mouseMove(const framework::Event& event) override;
    bool serialize(std::FILE* file) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    void renderOverlay(video::Canvas& canvas) override;
    void childRemoved(Widget* child) override;
    // Only stores the state.
    virtual void setButtonState(std::int32_t state) { m_state = state; }

    void click();
    void select();
    void deselect();
    // Not owned; never removed.
    void addListener(RadioButtonListener* listener) { m_listeners.put(listener); }
    void setUpWidget(Widget* widget);
    void setHighlightWidget(Widget* widget);
    void setDownWidget(Widget* widget);

    std::int32_t buttonState() const { return m_state; }
    bool isSelected() const { return m_selected != 0; }
    float hoverTime() const { return m_hoverTime; }
    const String& tooltip() const { return m_tooltip; }
    Widget* stateWidget() const;

private:
    std::int32_t m_state = STATE_UP;
    float m_hoverTime = 0.0f;
    std::int32_t m_selected = 0;
    bang::Array m_onClick;
    Widget* m_up = nullptr;
    Widget* m_highlight = nullptr;
    Widget* m_down = nullptr;
    String m_tooltip;
    container::Vector<RadioButtonListener*> m_listeners;
};

}  // namespace GUI
