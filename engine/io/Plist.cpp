// Apple XML property-list reader and writer on pugixml.
//
// Index:
//   1. Text safety (which strings XML can carry) and base64
//   2. Reading (XML element -> Value)
//   3. Writing (Value -> XML element)
//   4. Files
#include "engine/io/Plist.h"

#include <pugixml.hpp>  // pugi::xml_document, xml_node, xml_writer

#include <cstring>   // std::strlen
#include <fstream>   // std::ofstream
#include <vector>    // std::vector

#include "engine/core/Log.h"        // tw::logLine
#include "engine/io/FileRead.h"   // readRegularFile, kResourceReadCap
#include "engine/io/FileUtils.h"  // FileUtils::resolvePath
#include "engine/io/Value.h"      // Value, parseWholeNumber

namespace tw {
namespace Plist {

namespace {

// Converts between property-list XML and Value trees in both directions. parse() lets pugixml
// build a node tree, unwraps the plist element and has Reader walk the rest recursively, while
// toXml() goes the other way through writeValue(). Text passes through readText() and writeText(),
// which must agree on the base64 form marked by the encoding attribute. readFile() adds path
// lookup and a bounded read before parse(), and readDictionary() and readArray() add logging and a
// check of the root's type.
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
            // A carriage return is refused too, because an XML parser turns it into a newline and
            // the text would come back changed.
            if (c < 0x20 && c != '\t' && c != '\n') return false;
            ++p;
            continue;
        }
        int extra = 0;
        unsigned codePoint = 0;
        // The lead byte tells how many continuation bytes follow and gives the top bits. For E2 82
        // AC, extra is 2 and the value starts at 2, becomes 0x82 and ends as 0x20AC.
        if ((c & 0xE0) == 0xC0) { extra = 1; codePoint = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; codePoint = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; codePoint = c & 0x07; }
        else return false;
        // Needs the lead byte and all its continuation bytes inside the text, so the loop below
        // cannot read past the end.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by extra. C0 80 decodes to 0, which
        // is below 0x80, so this overlong form of NUL is refused.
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
    // Every started group of three bytes gives four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char matter: where char is signed, a byte such as 0xFF would be
        // sign-extended and spoil the neighbouring bits.
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One or two bytes are left over. "Ma" gives n = 0x4D6100, whose 6-bit groups are 19, 22 and
    // 4, so the output is "TWE" and one "=". A single byte gives two characters and two "=".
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
        // Old bits may fall off the top of buffer without harm, because only the lowest bits not
        // yet written out are still needed.
        buffer = (buffer << 6) | static_cast<unsigned>(found - kBase64Alphabet);
        bits += 6;
        // A byte is written as soon as 8 bits are waiting. Over four characters, bits goes 6, 12
        // to 4, 10 to 2, 8 to 0, which gives three bytes. Bits left at the end of the text are
        // dropped.
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// 2. Reading

// Appends the UTF-8 form of a code point.
void appendUtf8(unsigned long c, std::string* out) {
    // One byte below 0x80. Otherwise the branches write the lead byte and the middle bytes, and
    // the last line adds the final six bits for all longer forms. 0x20AC becomes E2, 82, AC.
    if (c < 0x80) { out->push_back(static_cast<char>(c)); return; }
    if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    }
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// Decodes one reference at text[at] == '&' into `out`; the length consumed, 0 when it is not a
// reference we know (then the '&' is kept as text, as pugixml does).
size_t decodeReference(const std::string& text, size_t at, std::string* out) {
    static const struct { const char* name; char ch; } kNamed[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const auto& named : kNamed) {
        const size_t length = std::strlen(named.name);
        // compare() cuts the range at the end of the text, so a name broken off there just fails
        // to match.
        if (text.compare(at, length, named.name) == 0) { out->push_back(named.ch); return length; }
    }
    if (text.compare(at, 2, "&#") != 0) return 0;
    size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const size_t digitsStart = i;
    unsigned long codePoint = 0;
    // At most eight digits are taken, so even FFFFFFFF in hexadecimal fits an unsigned long of 32
    // bits. A ninth digit then stands where the semicolon must be, and the reference is kept as
    // plain text.
    for (; i < text.size() && i - digitsStart < 8; ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) break;
        codePoint = codePoint * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    // Nothing has been added to out before this test, so a refused reference leaves no partial
    // output. For "&#65;" the loop stops at the semicolon with 65, "A" is added and 5 is returned.
    if (i == digitsStart || i >= text.size() || text[i] != ';' || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    appendUtf8(codePoint, out);  // &#0; is kept as a NUL character: strings keep their length
    return i + 1 - at;
}

// Character references and the five named entities, decoded here rather than by pugixml, whose
// C strings would end a text at a decoded &#0;.
std::string decodeEscapes(const std::string& text) {
    if (text.find('&') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Decoded output is not scanned again: "&amp;lt;" gives "&lt;" and not "<". A return of 0
        // makes the branch below copy the "&" itself, so the loop still moves forward.
        const size_t used = text[i] == '&' ? decodeReference(text, i, &out) : 0;
        if (used == 0) out.push_back(text[i++]);
        else i += used;
    }
    return out;
}

// All character data of an element (text and CDATA pieces, in order; text pieces decoded).
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // CDATA is added undecoded because "&" has no special meaning there. Comments and child
        // elements add nothing.
        if (child.type() == pugi::node_pcdata) text += decodeEscapes(child.value());
        else if (child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// Text of a <string> or <key>, decoding the base64 form written for unsafe text.
bool readText(const pugi::xml_node& node, std::string* out, std::string* error) {
    std::string text = elementText(node);
    pugi::xml_attribute encoding = node.attribute("encoding");
    // Without the attribute the text is taken as it is, so ordinary plists need no marking. Any
    // encoding other than base64 is an error.
    if (!encoding) { *out = text; return true; }
    if (std::string(encoding.value()) != "base64" || !base64Decode(text, out)) {
        *error = std::string("bad encoded text in <") + node.name() + ">";
        return false;
    }
    return true;
}

// Used for numbers, where surrounding whitespace has no meaning. Text made only of whitespace
// gives an empty string.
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

// Reads one document. Strict (skipped == null): the first bad entry fails the whole read.
// Lenient: a bad entry of a dictionary or array is left out, its problem noted in `skipped`.
struct Reader {
    // Both pointers are borrowed from the caller of parse(). skipped stays the same for the whole
    // read, while readElement() redirects error at each nested dict or array.
    std::vector<std::string>* skipped = nullptr;
    std::string* error = nullptr;

    // A problem with one entry: in lenient mode noted and read on (true), else fatal (false).
    bool entryProblem(const std::string& problem) {
        // Callers must stop when this returns false and may drop the entry and go on when it
        // returns true. In lenient mode error is left untouched.
        if (!skipped) { *error = problem; return false; }
        skipped->push_back(problem);
        return true;
    }

    // Children must alternate between key and value, with haveKey telling which is expected next.
    // out is assigned only at the end, so a failed read leaves it unchanged.
    bool readDict(const pugi::xml_node& node, Value* out, int depth) {
        ValueMap map;
        std::string key;
        bool haveKey = false, keyIsBad = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) == "key") {
                // Two keys in a row: the first has no value. In lenient mode it is reported and
                // the new key takes its place.
                if (haveKey && !entryProblem("key \"" + key + "\" has no value")) return false;
                std::string problem;
                keyIsBad = !readText(child, &key, &problem);
                if (keyIsBad && !entryProblem(problem)) return false;
                // Set even for a bad key, so that its value is still recognised as belonging to it
                // and is not reported as a value without a key.
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                if (!entryProblem(std::string("<") + child.name() + "> without a key in <dict>")) return false;
                continue;
            }
            haveKey = false;
            if (keyIsBad) continue;  // already noted; its value goes with it
            Value value;
            std::string problem;
            if (!readElement(child, &value, &problem, depth + 1)) {
                // Each level puts its own place in front. In strict mode a bad integer "x" in an
                // array under "a" becomes: "a": item 0: bad integer "x".
                if (!entryProblem("\"" + key + "\": " + problem)) return false;
                continue;
            }
            map[key] = std::move(value);  // a repeated key keeps the last value, as Apple's reader does
        }
        if (haveKey && !entryProblem("key \"" + key + "\" has no value")) return false;
        *out = Value(std::move(map));
        return true;
    }

    // Like readDict(), assigns out only after all items are read. In lenient mode a bad item
    // leaves no gap: the items after it move up.
    bool readArray(const pugi::xml_node& node, Value* out, int depth) {
        ValueVector vector;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            std::string problem;
            if (!readElement(child, &value, &problem, depth + 1)) {
                if (!entryProblem("item " + std::to_string(vector.size()) + ": " + problem)) return false;
                continue;
            }
            vector.push_back(std::move(value));
        }
        *out = Value(std::move(vector));
        return true;
    }

    // Reads `node`; a failure of the node itself is described in `problem`.
    bool readElement(const pugi::xml_node& node, Value* out, std::string* problem, int depth) {
        // The root has depth 0, so depth 200 is still read and 201 is refused. The test comes
        // before any descent, which bounds the recursion.
        if (depth > kMaxDepth) { *problem = "nesting deeper than " + std::to_string(kMaxDepth); return false; }
        const std::string name = node.name();
        if (name == "dict" || name == "array") {
            // The caller's pointer is put back on success and on failure alike, because the
            // enclosing dict or array goes on using it for its own entries.
            std::string* outer = error;
            error = problem;  // in strict mode, the inner problem is this node's problem
            const bool ok = name == "dict" ? readDict(node, out, depth) : readArray(node, out, depth);
            error = outer;
            return ok;
        }
        if (name == "true") { *out = Value(true); return true; }
        if (name == "false") { *out = Value(false); return true; }
        // A date is kept as its text and data below as its raw bytes, both in string values.
        // Writing such a value back therefore gives a string element, not a date or data element.
        if (name == "string" || name == "date") {
            std::string text;
            if (!readText(node, &text, problem)) return false;
            *out = Value(std::move(text));
            return true;
        }
        if (name == "data") {
            std::string bytes;
            if (!base64Decode(elementText(node), &bytes)) { *problem = "bad base64 in <data>"; return false; }
            *out = Value(std::move(bytes));
            return true;
        }
        if (name == "integer") return readNumber<int64_t>(node, "integer", out, problem);
        if (name == "real") return readNumber<double>(node, "real", out, problem);
        *problem = "unknown element <" + name + ">";
        return false;
    }
};

// ---------------------------------------------------------------------------------------------
// 3. Writing

void writeText(pugi::xml_node node, const std::string& text) {
    // The usual case stays readable in the file. An empty string gets no text node, and the reader
    // turns an element without text into an empty string again.
    if (isXmlSafeText(text)) {
        if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
        return;
    }
    // Base64 also carries NUL characters, which set_value() could not, since it takes a C string.
    // readText() looks for exactly this attribute and value.
    node.append_attribute("encoding") = "base64";
    node.append_child(pugi::node_pcdata).set_value(base64Encode(text).c_str());
}

void writeValue(pugi::xml_node parent, const Value& value) {
    switch (value.type()) {
        // A null inside an array is dropped as well, so the items after it move up by one when the
        // file is read back.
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
                // Tested before the key is written. writeValue() would add nothing for a null, and
                // the key left alone would make a strict read fail.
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
    // pugixml may deliver the document in several pieces, so each one is appended.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

bool parse(const std::string& xml, Value* out, std::string* error, std::vector<std::string>* skipped) {
    // The document owns all nodes, so it must outlive the walk by Reader. The resulting Value
    // holds its own copies and does not depend on it.
    pugi::xml_document document;
    // Escapes are decoded by elementText(), which keeps a &#0; inside the string.
    const unsigned options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata;
    // The length is passed along, so the input is not taken to end at a NUL. Keeping
    // whitespace-only text preserves a string made of a single space, and the readers skip the
    // same kind of text between elements.
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!result) {
        *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = document.document_element();
    if (!root) { *error = "no root element"; return false; }
    // The plist wrapper is optional: a bare dict or array is accepted as the root. Inside a
    // wrapper exactly one value is allowed, and comments and whitespace around it are ignored.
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
    Reader reader{skipped, error};
    // Lenient mode forgives only entries inside a dict or array. A root that is itself unreadable,
    // such as an unknown element, still fails with its problem in error.
    return reader.readElement(root, out, error, 0);
}

std::string toXml(const Value& root) {
    pugi::xml_document document;
    // The declaration and doctype are added as nodes before the plist element because nodes are
    // saved in document order.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root);
    StringWriter writer;
    // The no-declaration flag keeps pugixml from adding a default declaration of its own. The node
    // added above is still written.
    document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.text;
}

bool readFile(const std::string& path, Value* root, std::string* error) {
    // Uses the lookup that does not log, because the failure goes back in error and loadRoot()
    // would otherwise report it a second time.
    std::string fullPath = FileUtils::getInstance().resolvePath(path);
    if (fullPath.empty()) {
        *error = "cannot find " + path;
        return false;
    }
    std::string xml, reason;
    if (readRegularFile(fullPath, kResourceReadCap, &xml, &reason) != ReadStatus::Ok) {
        *error = "cannot read " + fullPath + ": " + reason;
        return false;
    }
    // Called without a skipped list, so files are read strictly: one bad entry fails the whole
    // file, and root keeps its earlier value.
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
    // An empty map stands both for a failure and for an empty dictionary. Only the log tells them
    // apart.
    if (!loadRoot(path, &root)) return ValueMap();
    if (!root.isDict()) {
        logLine("PLIST: %s does not hold a dictionary", path.c_str());
        return ValueMap();
    }
    logInfo("PLIST: loaded %s (%zu entries)", path.c_str(), root.asValueMap().size());
    // The map is moved out of the local root to avoid copying the whole tree. The isDict() test
    // above must come first, since mapPtr() is dereferenced here.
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
    // The path is used as given, without the search directories that readFile() goes through.
    // Binary mode keeps the bytes exactly as toXml() made them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    // Closing comes before the test because buffered bytes may be written only now, and an error
    // at that point shows up in the stream state. A failed open is caught by the same test.
    out.close();
    if (!out) {
        logLine("PLIST: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace Plist
}  // namespace tw
