// Apple XML property-list reader and writer on pugixml.
//
// Index:
//   1. Text safety (which strings XML can carry) and base64
//   2. Reading (XML element -> Value)
//   3. Writing (Value -> XML element)
//   4. Files
#include "engine/io/Plist.h"

#include <pugixml.hpp>  // pugi::xml_document, xml_node, xml_writer

#include <fstream>   // std::ifstream, std::ofstream
#include <iterator>  // std::istreambuf_iterator

#include "engine/core/Log.h"        // tw::logLine
#include "engine/io/FileUtils.h"  // FileUtils::readFile, resolvePath
#include "engine/io/Value.h"      // Value, parseWholeNumber

namespace tw {
namespace Plist {

namespace {

constexpr int kMaxDepth = 200;  // deeper nesting is refused instead of exhausting the stack

// ---------------------------------------------------------------------------------------------
// 1. Text safety and base64

// True when `text` is valid UTF-8 whose characters XML 1.0 carries unchanged through a parser.
bool isXmlSafeText(const std::string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n') return false;
            ++p;
            continue;
        }
        int extra = 0;
        unsigned codePoint = 0;
        if ((c & 0xE0) == 0xC0) { extra = 1; codePoint = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; codePoint = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; codePoint = c & 0x07; }
        else return false;
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        static const unsigned kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinimum[extra] || codePoint > 0x10FFFF) return false;  // overlong, too big
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;           // surrogate
        if (codePoint == 0xFFFE || codePoint == 0xFFFF) return false;
        p += extra + 1;
    }
    return true;
}

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Decodes base64, ignoring whitespace (plist <data> is usually wrapped). False on bad input.
bool base64Decode(const std::string& text, std::string* out) {
    out->clear();
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        if (ch == '=') { padding = true; continue; }
        if (padding) return false;  // data after padding
        const char* found = nullptr;
        for (const char* a = kBase64Alphabet; *a; ++a)
            if (*a == ch) { found = a; break; }
        if (!found) return false;
        buffer = (buffer << 6) | static_cast<unsigned>(found - kBase64Alphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// 2. Reading

// All character data of an element (text and CDATA pieces, in order).
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// Text of a <string> or <key>, decoding the base64 form written for unsafe text.
bool readText(const pugi::xml_node& node, std::string* out, std::string* error) {
    std::string text = elementText(node);
    pugi::xml_attribute encoding = node.attribute("encoding");
    if (!encoding) { *out = text; return true; }
    if (std::string(encoding.value()) != "base64" || !base64Decode(text, out)) {
        *error = std::string("bad encoded text in <") + node.name() + ">";
        return false;
    }
    return true;
}

std::string trimmedText(const pugi::xml_node& node) {
    std::string text = elementText(node);
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// <integer> or <real>: the whole trimmed text must be one number.
template <class Number>
bool readNumber(const pugi::xml_node& node, const char* kind, Value* out, std::string* error) {
    const std::string text = trimmedText(node);
    Number number = 0;
    if (!parseWholeNumber(text, &number)) {
        *error = std::string("bad ") + kind + " \"" + text + "\"";
        return false;
    }
    *out = Value(number);
    return true;
}

bool readElement(const pugi::xml_node& node, Value* out, std::string* error, int depth);

bool readDict(const pugi::xml_node& node, Value* out, std::string* error, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) == "key") {
            if (haveKey) { *error = "key \"" + key + "\" has no value"; return false; }
            if (!readText(child, &key, error)) return false;
            haveKey = true;
            continue;
        }
        if (!haveKey) { *error = std::string("<") + child.name() + "> without a key in <dict>"; return false; }
        Value value;
        if (!readElement(child, &value, error, depth + 1)) return false;
        map[key] = std::move(value);  // a repeated key keeps the last value, as Apple's reader does
        haveKey = false;
    }
    if (haveKey) { *error = "key \"" + key + "\" has no value"; return false; }
    *out = Value(std::move(map));
    return true;
}

bool readArray(const pugi::xml_node& node, Value* out, std::string* error, int depth) {
    ValueVector vector;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        Value value;
        if (!readElement(child, &value, error, depth + 1)) return false;
        vector.push_back(std::move(value));
    }
    *out = Value(std::move(vector));
    return true;
}

bool readElement(const pugi::xml_node& node, Value* out, std::string* error, int depth) {
    if (depth > kMaxDepth) { *error = "nesting deeper than " + std::to_string(kMaxDepth); return false; }
    const std::string name = node.name();
    if (name == "dict") return readDict(node, out, error, depth);
    if (name == "array") return readArray(node, out, error, depth);
    if (name == "true") { *out = Value(true); return true; }
    if (name == "false") { *out = Value(false); return true; }
    if (name == "string" || name == "date") {
        std::string text;
        if (!readText(node, &text, error)) return false;
        *out = Value(std::move(text));
        return true;
    }
    if (name == "data") {
        std::string bytes;
        if (!base64Decode(elementText(node), &bytes)) { *error = "bad base64 in <data>"; return false; }
        *out = Value(std::move(bytes));
        return true;
    }
    if (name == "integer") return readNumber<int64_t>(node, "integer", out, error);
    if (name == "real") return readNumber<double>(node, "real", out, error);
    *error = "unknown element <" + name + ">";
    return false;
}

// ---------------------------------------------------------------------------------------------
// 3. Writing

void writeText(pugi::xml_node node, const std::string& text) {
    if (isXmlSafeText(text)) {
        if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
        return;
    }
    node.append_attribute("encoding") = "base64";
    node.append_child(pugi::node_pcdata).set_value(base64Encode(text).c_str());
}

void writeValue(pugi::xml_node parent, const Value& value) {
    switch (value.type()) {
        case Value::Type::Null: return;  // no plist form: left out
        case Value::Type::Bool: parent.append_child(value.asBool() ? "true" : "false"); return;
        case Value::Type::Integer:
            parent.append_child("integer").append_child(pugi::node_pcdata).set_value(value.asString().c_str());
            return;
        case Value::Type::Real:
            parent.append_child("real").append_child(pugi::node_pcdata).set_value(value.asString().c_str());
            return;
        case Value::Type::String: writeText(parent.append_child("string"), value.asString()); return;
        case Value::Type::Array: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asValueVector()) writeValue(array, item);
            return;
        }
        case Value::Type::Dict: {
            pugi::xml_node dict = parent.append_child("dict");
            for (const auto& entry : value.asValueMap()) {
                if (entry.second.isNull()) continue;
                writeText(dict.append_child("key"), entry.first);
                writeValue(dict, entry.second);
            }
            return;
        }
    }
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

bool parse(const std::string& xml, Value* out, std::string* error) {
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
        *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = document.document_element();
    if (!root) { *error = "no root element"; return false; }
    if (std::string(root.name()) == "plist") {
        pugi::xml_node inner;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (inner) { *error = "more than one value in <plist>"; return false; }
            inner = child;
        }
        if (!inner) { *error = "empty <plist>"; return false; }
        root = inner;
    }
    return readElement(root, out, error, 0);
}

std::string toXml(const Value& root) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root);
    StringWriter writer;
    document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.text;
}

bool readFile(const std::string& path, Value* root, std::string* error) {
    std::string fullPath = FileUtils::getInstance().resolvePath(path);
    if (fullPath.empty()) {
        *error = "cannot find " + path;
        return false;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        *error = "cannot open " + fullPath;
        return false;
    }
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    if (!parse(xml, root, &reason)) {
        *error = "cannot parse " + fullPath + ": " + reason;
        return false;
    }
    return true;
}

namespace {

// Loads and parses a plist file, logging the failure; false on any failure.
bool loadRoot(const std::string& path, Value* root) {
    std::string error;
    if (readFile(path, root, &error)) return true;
    logLine("PLIST: %s", error.c_str());
    return false;
}

}  // namespace

ValueMap readDictionary(const std::string& path) {
    Value root;
    if (!loadRoot(path, &root)) return ValueMap();
    if (!root.isDict()) {
        logLine("PLIST: %s does not hold a dictionary", path.c_str());
        return ValueMap();
    }
    logInfo("PLIST: loaded %s (%zu entries)", path.c_str(), root.asValueMap().size());
    return std::move(*root.mapPtr());
}

ValueVector readArray(const std::string& path) {
    Value root;
    if (!loadRoot(path, &root)) return ValueVector();
    if (!root.isArray()) {
        logLine("PLIST: %s does not hold an array", path.c_str());
        return ValueVector();
    }
    logInfo("PLIST: loaded %s (%zu items)", path.c_str(), root.asValueVector().size());
    return std::move(*root.vectorPtr());
}

bool writeDictionary(const ValueMap& dict, const std::string& path) {
    std::string xml = toXml(Value(dict));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    out.close();
    if (!out) {
        logLine("PLIST: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace Plist
}  // namespace tw
