#pragma once
// The nodes of a rich-text tree (text::richText): a paragraph holds words,
// spaces, line breaks and inline pictures, and interior nodes that change the
// text style, the colour or the underline of what they hold. Two passes run
// over a finished tree: measure (the lines against a wrap width, Layout) and
// render (word after word along those lines, RenderContext). Words never break:
// a line ends only between two leaves or at a line break.
//
// Interior nodes own their children and delete them, last first.

#include "container/Vector.h"
#include "math/Color.h"
#include "string/XString.h"
#include "text/TextStyle.h"
#include "video/Billboard2D.h"

namespace text::richText {

class Layout;
class RenderContext;

class Node {
public:
    Node() = default;
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual void render(RenderContext& context) = 0;
    virtual void update(float step) {}
    virtual void measure(Layout& layout) = 0;
    virtual unsigned childCount() const = 0;
    virtual Node* child(unsigned index) const = 0;
    // Ownership passes to the node.
    virtual void addChild(Node* node) = 0;
};

class InteriorNode : public Node {
public:
    ~InteriorNode() override;
    // The children in order.
    void render(RenderContext& context) override;
    void update(float step) override;
    void measure(Layout& layout) override;
    unsigned childCount() const override { return m_children.size(); }
    Node* child(unsigned index) const override;
    void addChild(Node* node) override;
    // Takes the last child out without deleting it (null when there is none).
    Node* takeLastChild();

private:
    container::Vector<Node*> m_children;
};

class LeafNode : public Node {
public:
    unsigned childCount() const override { return 0; }
    Node* child(unsigned) const override { return nullptr; }
    // A leaf holds no children: the node given is deleted.
    void addChild(Node* node) override;
    virtual float width(const TextStyle& style) const = 0;
    virtual float height(const TextStyle& style) const = 0;
};

class NodeParagraph : public InteriorNode {};

// Its children are measured and drawn in its style.
class NodeFormat : public InteriorNode {
public:
    explicit NodeFormat(const TextStyle& style) : m_style(style) {}
    void render(RenderContext& context) override;
    void measure(Layout& layout) override;
    const TextStyle& style() const { return m_style; }

private:
    TextStyle m_style;
};

// Its children are drawn in its colour.
class NodeColor : public InteriorNode {
public:
    explicit NodeColor(const Color& color) : m_color(color) {}
    void render(RenderContext& context) override;
    const Color& color() const { return m_color; }

private:
    Color m_color;
};

// Its children are drawn underlined with its thickness.
class NodeUnderline : public InteriorNode {
public:
    explicit NodeUnderline(float thickness = 1.0f) : m_thickness(thickness) {}
    void render(RenderContext& context) override;
    float thickness() const { return m_thickness; }

private:
    float m_thickness;
};

// One word.
class NodeText : public LeafNode {
public:
    explicit NodeText(const String& text) : m_text(text) {}
    void render(RenderContext& context) override;
    void measure(Layout& layout) override;
    float width(const TextStyle& style) const override { return style.width(m_text); }
    float height(const TextStyle& style) const override { return style.height(); }
    const String& text() const { return m_text; }

private:
    String m_text;
};

// One gap between words, one space wide; never at the start of a line.
class NodeSpace : public LeafNode {
public:
    void render(RenderContext& context) override;
    void measure(Layout& layout) override;
    float width(const TextStyle& style) const override;
    float height(const TextStyle& style) const override { return style.height(); }
};

class NodeLineBreak : public LeafNode {
public:
    void render(RenderContext& context) override;
    void measure(Layout& layout) override;
    float width(const TextStyle&) const override { return 0.0f; }
    float height(const TextStyle&) const override { return 0.0f; }
};

// An inline picture, as wide as its scaled size.
class NodeBillboard2D : public LeafNode {
public:
    explicit NodeBillboard2D(const Billboard2D& billboard);
    void render(RenderContext& context) override;
    void update(float step) override { m_billboard.update(step); }
    void measure(Layout& layout) override;
    float width(const TextStyle& style) const override;
    float height(const TextStyle& style) const override;
    const Billboard2D& billboard() const { return m_billboard; }

private:
    Billboard2D m_billboard;
};

// Builds a tree in source order; the markup reader drives it.
class TreeBuilder {
public:
    enum Kind { KIND_PARAGRAPH = 0, KIND_FORMAT = 1, KIND_COLOR = 2, KIND_UNDERLINE = 3 };

    TreeBuilder();
    // Deletes the tree being built.
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // One space node per run of white space and one text node per run of
    // other characters, added to the innermost open node.
    void addText(const String& text);
    void beginFormat(const TextStyle& style);
    void endFormat();
    void beginColor(const Color& color);
    void endColor();
    // Thickness 1.
    void beginUnderline();
    void endUnderline();
    void lineBreak();
    // A copy of the billboard.
    void addBillboard(const Billboard2D& billboard);
    // The innermost open node (the paragraph when every begin had its end),
    // which the caller then owns; the builder starts a new paragraph. When
    // nodes are still open the innermost one comes out of its parent and the
    // rest of the tree is deleted, with one log line.
    Node* finish();
    // The open interior nodes, the paragraph included.
    unsigned depth() const { return m_nodes.size(); }

private:
    void begin(Node* node, Kind kind);
    // The end operations close whatever is open on top, never the paragraph.
    void end();
    void add(Node* node);

    container::Vector<Node*> m_nodes;
    container::Vector<int> m_kinds;
};

}  // namespace text::richText
