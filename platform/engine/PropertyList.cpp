/*
 * Converts between property-list XML and the engine's value containers, using pugixml as the
 * document tree. Reading loads the text, finds the top container and descends through mutually
 * recursive readers; writing builds a tree with the mirror-image functions and saves it to a
 * string. Both directions count the nesting depth and leave out null values. Input that fails to
 * load, or whose top element is of the wrong kind, gives an empty container rather than an error.
 */
#include "engine/PropertyList.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

namespace engine {

namespace {

// Our files nest a few levels; a deeper document is hostile or broken, and recursion must stay bounded.
constexpr int kMaxDepth = 128;

// Declared early because the dictionary and array readers call it and it calls them; each nested
// container raises the depth by one.
Value readElement(const pugi::xml_node& node, int depth);

ValueMap readDict(const pugi::xml_node& node, int depth) {
    ValueMap out;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) continue;
        pugi::xml_node valueNode = child.next_sibling();
        // Text between a key and its value is stepped over, so the value is the next element.
        while (valueNode && valueNode.type() != pugi::node_element)
            valueNode = valueNode.next_sibling();
        // The loop stays on the current key, so the next one is still read: key a, key b, true
        // yields just b.
        if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) continue; // a key without a value
        Value v = readElement(valueNode, depth + 1);
        // A repeated key keeps its last readable value; an unknown element reads as null and
        // leaves an earlier entry untouched.
        if (!v.isNull()) out.insert_or_assign(std::string(child.child_value()), std::move(v));
        // Continue after the value, which has been consumed with its key.
        child = valueNode;
    }
    return out;
}

ValueVector readArray(const pugi::xml_node& node, int depth) {
    ValueVector out;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        Value v = readElement(child, depth + 1);
        // Dropped items leave no gap, so the ones after them move down an index.
        if (!v.isNull()) out.push_back(std::move(v));
    }
    return out;
}

// Picks the narrowest type that holds the number: 3000000000 exceeds int and becomes unsigned,
// while 5000000000 and -3000000000 become double. Text without leading digits gives 0.
Value readInteger(const char* text) {
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE would spoil the checks
    // below.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text) return Value(0);
    if (errno != ERANGE && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return Value(static_cast<int>(v));
    if (errno != ERANGE && v > 0 && v <= static_cast<long long>(std::numeric_limits<unsigned>::max()))
        return Value(static_cast<unsigned>(v));
    return Value(std::strtod(text, nullptr));
}

std::string withoutBlanks(const char* text) {
    std::string out;
    // The cast matters because isspace is undefined for negative char values, which bytes above
    // 127 can be.
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) out.push_back(*p);
    return out;
}

Value readElement(const pugi::xml_node& node, int depth) {
    // The null returned here is dropped by the calling container, so content nested too deeply
    // disappears while the rest is kept.
    if (depth > kMaxDepth) return Value();
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return Value(readDict(node, depth));
    if (std::strcmp(name, "array") == 0) return Value(readArray(node, depth));
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0)
        return Value(std::string(node.child_value()));
    if (std::strcmp(name, "integer") == 0) return readInteger(node.child_value());
    if (std::strcmp(name, "real") == 0) return Value(std::strtod(node.child_value(), nullptr));
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    // Data stays in its encoded text form, merely freed of line breaks and indentation; nothing is
    // decoded.
    if (std::strcmp(name, "data") == 0) return Value(withoutBlanks(node.child_value()));
    return Value();
}

// The top container: the first element inside <plist>, or the document's own root when it has no wrapper.
pugi::xml_node topElement(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (root && std::strcmp(root.name(), "plist") == 0) {
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) return c;
        return pugi::xml_node();
    }
    return root;
}

bool load(pugi::xml_document& doc, std::string_view xml) {
    if (xml.empty()) return false;
    // The extra flag keeps whitespace that is an element's sole content, so a string holding one
    // space does not read back as empty.
    return doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

void writeValue(pugi::xml_node parent, const Value& v, int depth);

void writeDictInto(pugi::xml_node dict, const ValueMap& map, int depth) {
    for (const auto& [key, value] : map) {
        // Skipped before the key is written, since a key on its own would break the key and value
        // pairing.
        if (value.isNull()) continue;
        dict.append_child("key").text().set(key.c_str());
        writeValue(dict, value, depth + 1);
    }
}

void writeArrayInto(pugi::xml_node array, const ValueVector& vec, int depth) {
    for (const Value& value : vec)
        if (!value.isNull()) writeValue(array, value, depth + 1);
}

// Appends one value as a child of the parent. Some types merge on the way: float and double both
// become real, and dates or data that were read as strings go out as string elements.
void writeValue(pugi::xml_node parent, const Value& v, int depth) {
    if (depth > kMaxDepth) return;
    switch (v.getType()) {
    case Value::Type::Null:
        break;
    case Value::Type::Bool:
        parent.append_child(v.asBool() ? "true" : "false");
        break;
    case Value::Type::Int:
    case Value::Type::Unsigned:
        parent.append_child("integer").text().set(v.asString().c_str());
        break;
    case Value::Type::Float:
    case Value::Type::Double:
        parent.append_child("real").text().set(v.asString().c_str());
        break;
    case Value::Type::String:
        parent.append_child("string").text().set(v.asString().c_str());
        break;
    case Value::Type::Vector:
        writeArrayInto(parent.append_child("array"), v.asValueVector(), depth);
        break;
    case Value::Type::Map:
        writeDictInto(parent.append_child("dict"), v.asValueMap(), depth);
        break;
    // Integer keys are written as decimal text, so reading the result gives an ordinary map with
    // string keys: 7 comes back as "7".
    case Value::Type::IntKeyMap: {
        pugi::xml_node dict = parent.append_child("dict");
        for (const auto& [key, value] : v.asIntKeyMap()) {
            if (value.isNull()) continue;
            dict.append_child("key").text().set(key);
            writeValue(dict, value, depth + 1);
        }
        break;
    }
    }
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    // pugixml may deliver the output in several chunks, so each is appended.
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Adds the declaration, doctype and plist wrapper in output order and returns the wrapper, a
// handle into the document that is valid only while the document lives.
pugi::xml_node startDocument(pugi::xml_document& doc) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    return plist;
}

std::string finish(const pugi::xml_document& doc) {
    StringWriter writer;
    doc.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    // The explicit move is needed because a member of a local is not moved on return by itself.
    return std::move(writer.out);
}

} // namespace

ValueMap PropertyList::parseDictionary(std::string_view xml) {
    pugi::xml_document doc;
    if (!load(doc, xml)) return ValueMap();
    pugi::xml_node top = topElement(doc);
    // A document whose top element is an array ends here too, so the caller cannot tell it from an
    // empty dictionary.
    if (!top || std::strcmp(top.name(), "dict") != 0) return ValueMap();
    return readDict(top, 0);
}

ValueVector PropertyList::parseArray(std::string_view xml) {
    pugi::xml_document doc;
    if (!load(doc, xml)) return ValueVector();
    pugi::xml_node top = topElement(doc);
    if (!top || std::strcmp(top.name(), "array") != 0) return ValueVector();
    return readArray(top, 0);
}

std::string PropertyList::toXml(const ValueMap& dict) {
    pugi::xml_document doc;
    // The top container starts at depth 0, as in parsing, so both directions apply the same
    // nesting limit.
    writeDictInto(startDocument(doc).append_child("dict"), dict, 0);
    return finish(doc);
}

std::string PropertyList::toXml(const ValueVector& array) {
    pugi::xml_document doc;
    writeArrayInto(startDocument(doc).append_child("array"), array, 0);
    return finish(doc);
}

} // namespace engine
