#pragma once
// Builds node trees from our layout documents. The game loads layouts by their ".csb" names; each is stored
// as JSON beside that name with ".json" appended ("MainScene.csb" is read from "MainScene.csb.json" through
// the file search paths). See LayoutSchema.h for the format.
//
// A missing file, text that is not JSON, a wrong key type or an unknown kind loads as null; nothing is built
// from a document that does not follow the rules. A picture the texture cache does not know still gives its
// element (a sprite or widget without a picture).
#include <string>
#include <vector>

namespace engine {

class Node;

class CSLoader {
public:
    // The auto-released root of the layout, or null.
    static Node* createNode(const std::string& filename);
    // The same from the document's text (tools and tests).
    static Node* createNodeFromString(const std::string& json);
    // The pictures the layout's elements are built with (sprites, image views, buttons' three states, bars,
    // layouts' backgrounds), each once, in the order of the document; empty when createNode would load null.
    // What a loading frame prefetches for a scene it builds later.
    static std::vector<std::string> getImageNames(const std::string& filename);
};

} // namespace engine
