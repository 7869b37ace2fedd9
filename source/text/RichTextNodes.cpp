/*
 * Implements the rich-text tree's two passes and its builder. Interior nodes forward render,
 * update and measure to their children in order. The style, colour and underline nodes swap one
 * setting in around that forwarding and put the outer value back afterwards, so nesting acts as a
 * stack. Words and pictures report a width and height to the Layout when measured; when rendered,
 * they advance the context and shift the canvas right by their width. TreeBuilder keeps a stack of
 * open interior nodes above a root paragraph, every new node becomes a child of the top one, and
 * finish hands out the result and starts afresh.
 */
#include "text/RichTextNodes.h"

#include <algorithm>
#include <cwctype>

#include "misc/Log.h"
#include "text/Reveal.h"
#include "text/RichTextLayout.h"
#include "video/Canvas.h"

namespace text::richText {

namespace {

// White space is whatever iswspace reports for the character widened to wint_t, so the answer can
// depend on the C locale.
bool isRichTextSpace(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

}  // namespace

// ---- interior nodes --------------------------------------------------------------------------------------

InteriorNode::~InteriorNode() {
    while (m_children.size() > 0) delete m_children.pop();
}

void InteriorNode::render(RenderContext& context) {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->render(context);
}

void InteriorNode::update(float step) {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->update(step);
}

void InteriorNode::measure(Layout& layout) {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->measure(layout);
}

// An out-of-range index gives null rather than failing.
Node* InteriorNode::child(unsigned index) const { return index < m_children.size() ? m_children.get(index) : nullptr; }

void InteriorNode::addChild(Node* node) {
    // A null node is dropped, so child() never returns null for an index below childCount().
    if (node) m_children.put(node);
}

// TreeBuilder::finish uses this to detach the open node before its ancestors are deleted.
Node* InteriorNode::takeLastChild() { return m_children.size() > 0 ? m_children.pop() : nullptr; }

// Deleting here keeps the addChild ownership rule: whatever receives a node, the node given is
// consumed.
void LeafNode::addChild(Node* node) { delete node; }

void NodeFormat::render(RenderContext& context) {
    // Saving the outer pointer and restoring it after the children lets a nested format end back
    // in its parent's style; without the restore, later siblings would be measured or drawn in
    // this one.
    TextStyle* outer = context.layout().style();
    context.layout().setStyle(&m_style);
    InteriorNode::render(context);
    context.layout().setStyle(outer);
}

void NodeFormat::measure(Layout& layout) {
    TextStyle* outer = layout.style();
    layout.setStyle(&m_style);
    InteriorNode::measure(layout);
    layout.setStyle(outer);
}

void NodeColor::render(RenderContext& context) {
    TextStyle& style = context.style();
    // The colour is changed in place on the style in use, so the old value must be written back
    // after the children or it would leak into every later sibling.
    const Color outer = style.color();
    style.setColor(m_color);
    InteriorNode::render(context);
    style.setColor(outer);
}

void NodeUnderline::render(RenderContext& context) {
    TextStyle& style = context.style();
    // Same save, set and restore pattern as the colour node, applied to the underline thickness.
    const float outer = style.underline();
    style.setUnderline(m_thickness);
    InteriorNode::render(context);
    style.setUnderline(outer);
}

// ---- leaves ----------------------------------------------------------------------------------------------

void NodeText::measure(Layout& layout) {
    // The false flag marks a word; NodeSpace is the leaf that passes true.
    const TextStyle& style = *layout.style();
    layout.add(width(style), height(style), false);
}

void NodeText::render(RenderContext& context) {
    const TextStyle& style = context.style();
    const float w = width(style);
    // Advancing first makes total() the right edge of this word, so start below is its left edge.
    context.advance(w);
    float fraction = 1.0f;
    bool drawn = true;
    // With a reveal, only the part left of revealedWidth is drawn. For shown 50, start 40 and
    // width 20 the fraction is 0.5, and a word starting at or beyond shown is skipped. A
    // zero-width word left of shown gives an infinite ratio, which min caps at 1.
    if (const Reveal* reveal = context.reveal()) {
        const float shown = reveal->revealedWidth();
        const float start = context.total() - w;
        if (start >= shown)
            drawn = false;
        else
            fraction = std::min(1.0f, (shown - start) / w);
    }
    if (drawn) style.draw(context.canvas(), m_text, fraction);
    // The canvas moves on even when nothing was drawn, so later leaves keep their places.
    context.canvas().translateXY(w, 0.0f);
}

// A gap is always one space of the current style, however many white-space characters produced it.
float NodeSpace::width(const TextStyle& style) const { return style.width(String(u" ")); }

void NodeSpace::measure(Layout& layout) {
    const TextStyle& style = *layout.style();
    layout.add(width(style), height(style), true);
}

void NodeSpace::render(RenderContext& context) { context.space(); }

// A line break only opens a new line and adds no width.
void NodeLineBreak::measure(Layout& layout) { layout.newLine(); }

void NodeLineBreak::render(RenderContext& context) { context.nextLine(); }

NodeBillboard2D::NodeBillboard2D(const Billboard2D& billboard) { m_billboard.copyFrom(billboard); }

float NodeBillboard2D::width(const TextStyle&) const {
    // Uses the scaled size: a picture 32 units wide at scale 0.5 takes 16 units of the line.
    return m_billboard.size().x * m_billboard.initialScale().x;
}

float NodeBillboard2D::height(const TextStyle&) const {
    return m_billboard.size().y * m_billboard.initialScale().y;
}

void NodeBillboard2D::measure(Layout& layout) {
    const TextStyle& style = *layout.style();
    layout.add(width(style), height(style), false);
}

void NodeBillboard2D::render(RenderContext& context) {
    const float w = width(context.style());
    context.advance(w);
    m_billboard.setCentered(false);
    m_billboard.setCenter(math::Vector2D(w * 0.5f, m_billboard.size().y * 0.5f));
    m_billboard.render(context.canvas());
    // Like a word, the picture moves the canvas on by its width after drawing.
    context.canvas().translateXY(w, 0.0f);
}

// ---- the tree builder ----------------------------------------------------------------------------------

TreeBuilder::TreeBuilder() {
    // The paragraph at the bottom of the stack is the root and owns everything added; both stacks
    // hold parallel, non-owning entries.
    m_nodes.put(new NodeParagraph());
    m_kinds.put(KIND_PARAGRAPH);
}

TreeBuilder::~TreeBuilder() {
    // Only the root is deleted, and it deletes its descendants, including every node still open on
    // the stack.
    if (m_nodes.size() > 0) delete m_nodes.get(0);
}

// New nodes always go to the innermost open node.
void TreeBuilder::add(Node* node) { m_nodes.get(m_nodes.size() - 1)->addChild(node); }

void TreeBuilder::begin(Node* node, Kind kind) {
    // The node is added to its parent before it is pushed, so the parent owns it and the stack
    // only points at it.
    add(node);
    m_nodes.put(node);
    m_kinds.put(kind);
}

void TreeBuilder::end() {
    // The paragraph is never popped, so a surplus end is ignored.
    if (m_nodes.size() <= 1) return;
    m_nodes.pop();
    m_kinds.pop();
}

void TreeBuilder::addText(const String& text) {
    // Splits the text into alternating runs: "ab  c" gives a text node "ab", one space node and a
    // text node "c". An empty string adds nothing.
    const unsigned n = text.numChars();
    unsigned at = 0;
    while (at < n) {
        const bool space = isRichTextSpace(text.charAt(at));
        unsigned end = at + 1;
        while (end < n && isRichTextSpace(text.charAt(end)) == space) ++end;
        if (space)
            add(new NodeSpace());
        else
            add(new NodeText(String(text.substring(at), end - at)));
        at = end;
    }
}

void TreeBuilder::beginFormat(const TextStyle& style) { begin(new NodeFormat(style), KIND_FORMAT); }

void TreeBuilder::endFormat() { end(); }

void TreeBuilder::beginColor(const Color& color) { begin(new NodeColor(color), KIND_COLOR); }

void TreeBuilder::endColor() { end(); }

void TreeBuilder::beginUnderline() { begin(new NodeUnderline(1.0f), KIND_UNDERLINE); }

void TreeBuilder::endUnderline() { end(); }

void TreeBuilder::lineBreak() { add(new NodeLineBreak()); }

void TreeBuilder::addBillboard(const Billboard2D& billboard) { add(new NodeBillboard2D(billboard)); }

Node* TreeBuilder::finish() {
    // The top of the stack is the result, which is the paragraph when every begin had its end.
    Node* result = m_nodes.get(m_nodes.size() - 1);
    if (m_nodes.size() > 1) {
        logReportf(u"text::richText::TreeBuilder::finish: %u nodes are still open; the innermost comes out alone and "
                   u"the rest of the tree is dropped",
                   m_nodes.size() - 1);
        // The innermost open node is always its parent's last child, because every later node went
        // into it. Taking it out first keeps it alive when the root is deleted. Only interior
        // nodes are ever pushed, so the cast holds. With paragraph > format > color still open,
        // the colour node is returned and the paragraph and format are deleted.
        static_cast<InteriorNode*>(m_nodes.get(m_nodes.size() - 2))->takeLastChild();
        delete m_nodes.get(0);
    }
    m_nodes.clear();
    m_kinds.clear();
    // A fresh paragraph lets the same builder be used again.
    m_nodes.put(new NodeParagraph());
    m_kinds.put(KIND_PARAGRAPH);
    return result;
}

}  // namespace text::richText
