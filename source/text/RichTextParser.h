#pragma once
// The reader of rich-text markup: plain text with tags that change the style,
// the colour or the underlining of the text between an opening and an end tag,
// and two self-closing tags for a line break and an inline picture:
//
//     <format { ( font: 'title' scale: [ 2 2 ] ) }>Big</format>
//     <color { [ 0 1 0 1 ] }>green</color> <underline>under</underline>
//     one<br/>two <billboard2D { ( prototype: 'coin' ) }/>
//
// Tag names are compared exactly. An attribute is one value read with the
// script parser's token reader, in practice a procedure in braces, which runs
// to completion in the framework's script manager; the value it leaves is the
// attribute (a style dictionary, a colour array, a billboard dictionary). A
// format tag starts from the default font with the alignment (0, 0); a colour
// tag from opaque red.
//
// Errors never stop the reading: each is composed as "parse error at line <n>:
// <message>" and the reader carries on from where it stands; every opened node
// is closed. An end tag where none is open ends the text. Tags nest at most
// MAX_NESTING deep; a deeper opening tag is reported and read as text.

#include "container/Vector.h"
#include "string/XString.h"

namespace text::richText {

class Node;

// How deep format, colour and underline tags may nest.
constexpr unsigned MAX_NESTING = 32;
// The most script steps an attribute may take before it is stopped.
constexpr unsigned MAX_ATTRIBUTE_STEPS = 100000;

// The root of a new tree (a paragraph, owned by the caller). The errors, when
// asked for, are appended in the order they were found.
Node* parse(const String& markup, container::Vector<String>* errors = nullptr);

}  // namespace text::richText
