#pragma once
// GUI::SkyStrip: an endless horizontal band of pictures (a sky with clouds)
// that scrolls sideways at a constant speed and wraps around: the pictures
// lie end to end from the widget's origin, and whatever leaves the band at its
// right end comes back in at its left. The band's length is the sum of the
// pictures' widths (width x x scale); a picture that runs over the band's end
// is drawn a second time, one band length to the left.
//
// Dictionary form: the widget's keys, then
//   "segments"     array of dictionaries, replacing the whole band: each with
//                  "billboard" (a picture, placed by its lower left corner)
//                  and "y" (its height on the band);
//   "scrollSpeed"  pixels per second (50 at first; negative scrolls left).

#include <memory>
#include <vector>

#include "gui/Widget.h"

class Billboard2D;

namespace GUI {

class SkyStrip : public Widget {
public:
    struct Segment {
        std::unique_ptr<Billboard2D> billboard;
        float y = 0.0f;

        // The picture's width times its x scale; 0 without a picture.
        float width() const;
    };

    SkyStrip();
    ~SkyStrip() override;

    void update(float step) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    // The band's length: the sum of the segments' widths.
    float length() const;
    float offset() const { return m_offset; }
    float scrollSpeed() const { return m_scrollSpeed; }
    unsigned segmentCount() const { return static_cast<unsigned>(m_segments.size()); }

private:
    float m_offset = 0.0f;
    float m_scrollSpeed = 50.0f;
    std::vector<std::unique_ptr<Segment>> m_segments;
};

}  // namespace GUI
